#pragma once

// The shipped fixture users the profile screens' tests meet again and again: their ids, IM
// identifiers and names as tests/fixtures/ answers them. One definition, so the fixtures that
// name them (messagestest, socialtest) share the same entities and tests of both can sit in one
// unity batch.

namespace profiletest {

inline constexpr const char* kHost1Id = "20001";
inline constexpr const char* kHost1Im = "quenvox_20001";
inline constexpr const char* kHost1Name = "晚风小夜曲";
inline constexpr const char* kHost2Id = "20002";
inline constexpr const char* kHost2Im = "quenvox_20002";
inline constexpr const char* kHost2Name = "户外探险阿杰";

}  // namespace profiletest
