#pragma once

// The rules by which a catalogue operation turns the envelope into one of its two blocks.
// Each operation reads like its catalogue row:
//
//   return client().requestBody("/open/verifyCode", &params,
//       OperationRules::msg(failure, [success](const Task& task, const ResponseContainerModel&) {
//           call(success, task, true);
//       }),
//       OperationRules::transportFailure(failure));
//
// - msg:    `success` true runs the accepted step, otherwise the failure block gets `msg`.
// - fixed:  as msg, but the failure block gets the operation's fixed text.
// - always: the accepted step runs whatever `success` says.
// - flag:   the step runs always and receives the envelope's `success`.
// Transport failures reach the failure block with the transport's description, or with no
// text for a cancelled request. An empty block is never called.

#include <any>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/Json.h"
#include "foundation/ModelMapper.h"

namespace api {

class OperationRules {
public:
    // The step run with an accepted envelope, and what it maps off the main loop.
    using Accepted = ReplyRule;
    using FlagStep = std::function<void(const Task&, const ResponseContainerModel&, bool flag)>;

    static ReplyRule msg(FailureBlock failure, Accepted accepted);
    static ReplyRule fixed(std::string text, FailureBlock failure, Accepted accepted);
    static ReplyRule always(Accepted accepted);
    static ReplyRule flag(FlagStep step);
    static ErrorBlock transportFailure(FailureBlock failure);

    // Calls `block` with the arguments when it is set.
    template <class Block, class... Args>
    static void call(const Block& block, Args&&... args) {
        if (block) block(std::forward<Args>(args)...);
    }

    // --- accepted steps: what the success block is handed -----------------------------------
    // The task and the record mapped from `data` (none without an object there).
    template <class T>
    static Accepted record(std::function<void(const Task&, const std::optional<T>&)> success) {
        return [success = std::move(success)](const Task& task, const ResponseContainerModel& e) {
            call(success, task, dataAs<T>(e));
        };
    }
    // The task and the entries under "dataList" in `data`. The list rules carry listMapper<T>(),
    // so the entries are mapped where the reply is read (the network thread).
    template <class T>
    static Accepted list(std::function<void(const Task&, const std::vector<T>&)> success) {
        return listStep<T>([success = std::move(success)](const Task& task, const ResponseContainerModel&,
                                                          const std::vector<T>& entries) {
            call(success, task, entries);
        });
    }
    // The entries under "dataList" in `data` alone, without the task.
    template <class T>
    static Accepted entries(std::function<void(const std::vector<T>&)> success) {
        return listStep<T>([success = std::move(success)](const Task&, const ResponseContainerModel&,
                                                          const std::vector<T>& entries) { call(success, entries); });
    }
    // The task, the entries under "dataList" in `data` and "hasNextPage".
    template <class T>
    static Accepted page(std::function<void(const Task&, const std::vector<T>&, bool)> success) {
        return listStep<T>([success = std::move(success)](const Task& task, const ResponseContainerModel& e,
                                                          const std::vector<T>& entries) {
            call(success, task, entries, hasNextPage(e));
        });
    }
    // The mapper of the list rules: the entries under "dataList", mapped off the main loop.
    template <class T>
    static ReplyMapper listMapper() {
        return [](const ResponseContainerModel& e) -> std::any { return dataListAs<T>(e); };
    }
    // The same with the envelope's `success` and `msg` after it, for operations whose callers
    // tell a refusal from an empty list.
    template <class T>
    static Accepted answeredList(
        std::function<void(const Task&, const std::vector<T>&, bool accepted, const std::optional<std::string>& msg)>
            success) {
        return listStep<T>([success = std::move(success)](const Task& task, const ResponseContainerModel& e,
                                                          const std::vector<T>& entries) {
            call(success, task, entries, e.success, e.msg);
        });
    }
    template <class T>
    static Accepted answeredPage(std::function<void(const Task&, const std::vector<T>&, bool hasNextPage,
                                                    bool accepted, const std::optional<std::string>& msg)>
                                     success) {
        return listStep<T>([success = std::move(success)](const Task& task, const ResponseContainerModel& e,
                                                          const std::vector<T>& entries) {
            call(success, task, entries, hasNextPage(e), e.success, e.msg);
        });
    }
    // --- one block shape for pages -----------------------------------------------------------
    // Some page operations hand every reply to their success block with the envelope's `success`
    // and `msg` after the page (answeredPage). Their callers page as every other list does: an
    // accepted page reaches `page` with what came before `success` (the task, when the operation
    // hands one, the entries, hasNextPage), a refusal reaches `failure` with its `msg`, as the
    // msg rule does. The one place where a refused page becomes a failure. Both blocks must be
    // callable (a weakly(...) callable, a lambda, a set std::function).
    //
    //   client.getMyLiveStartNotice(ticket.page,
    //       OperationRules::refusalFails(weakly(&Screen::onPage, ticket), weakly(&Screen::onFailed, ticket)),
    //       weakly(&Screen::onFailed, ticket));
    template <class Page, class Failure>
    static auto refusalFails(Page page, Failure failure) {
        return [page = std::move(page), failure = std::move(failure)](const auto&... reply) {
            static_assert(sizeof...(reply) >= 2, "an answered reply ends with `success` and `msg`");
            const auto all = std::forward_as_tuple(reply...);
            constexpr std::size_t kAccepted = sizeof...(reply) - 2;
            if (std::get<kAccepted>(all)) {
                callFront(page, all, std::make_index_sequence<kAccepted>{});
            } else {
                failure(std::get<kAccepted + 1>(all));
            }
        };
    }

    // The task and YES.
    static Accepted yes(std::function<void(const Task&, bool)> success);
    // Nothing at all.
    static Accepted nothing(std::function<void()> success);
    // The task and the envelope's `success` (for the *flag* rule).
    static FlagStep passFlag(std::function<void(const Task&, bool)> success);

    // --- building parameters from arguments -------------------------------------------------
    // A new dictionary holding the page keys ("p" and "size" 20).
    static foundation::OrderedJson pageParameters(std::int64_t page);
    using TextArgument = std::pair<const char*, const std::optional<std::string>&>;
    // Adds the texts in order, leaving out the absent ones (a dictionary that is not an object
    // becomes one first).
    static void addTexts(foundation::OrderedJson& params, std::initializer_list<TextArgument> texts);
    // A new dictionary of the present texts, in order.
    static foundation::OrderedJson texts(std::initializer_list<TextArgument> values);

    // --- reading `data` -------------------------------------------------------------------
    // `data` mapped into T; nullopt when the reply had no object there.
    // (A reply's `data` is the parser's own document: these read it without a generic copy.)
    template <class T>
    static std::optional<T> dataAs(const ResponseContainerModel& envelope) {
        if (!envelope.data.isObject()) return std::nullopt;
        return foundation::ModelMapper::fromJson<T>(envelope.data);
    }
    // The objects of the array under "dataList" in `data`, mapped in order.
    template <class T>
    static std::vector<T> dataListAs(const ResponseContainerModel& envelope) {
        return foundation::ModelMapper::arrayFromJson<T>(envelope.data.value("dataList"));
    }
    // The entries under "dataList" as listMapper<T>() mapped them, else mapped now into
    // `mappedHere` (a reply read on the main loop).
    template <class T>
    static const std::vector<T>& dataList(const ResponseContainerModel& envelope, std::vector<T>& mappedHere) {
        if (envelope.mapped) {
            if (const auto* mapped = std::any_cast<std::vector<T>>(envelope.mapped.get())) return *mapped;
        }
        mappedHere = dataListAs<T>(envelope);
        return mappedHere;
    }
    // The objects of `data` itself when it is an array.
    template <class T>
    static std::vector<T> dataArrayAs(const ResponseContainerModel& envelope) {
        if (!envelope.data.isArray()) return {};
        return foundation::ModelMapper::arrayFromJson<T>(envelope.data);
    }
    // The boolean "hasNextPage" in `data`; false when absent.
    static bool hasNextPage(const ResponseContainerModel& envelope);
    // Typed values under a key of `data`, with the mapper's lenient coercion; the default
    // (nullopt, 0, false) when absent.
    static std::optional<std::string> dataText(const ResponseContainerModel& envelope,
                                               const std::string& key);
    static std::int64_t dataInteger(const ResponseContainerModel& envelope, const std::string& key);
    static double dataDouble(const ResponseContainerModel& envelope, const std::string& key);
    static bool dataBool(const ResponseContainerModel& envelope, const std::string& key);

private:
    // Calls `block` with the first elements of `args`, as `Index` names them.
    template <class Block, class Tuple, std::size_t... Index>
    static void callFront(const Block& block, const Tuple& args, std::index_sequence<Index...>) {
        block(std::get<Index>(args)...);
    }

    // A step handed the entries under "dataList", paired with the mapper that maps them.
    template <class T, class Step>
    static Accepted listStep(Step step) {
        return {[step = std::move(step)](const Task& task, const ResponseContainerModel& e) {
                    std::vector<T> mappedHere;
                    step(task, e, dataList<T>(e, mappedHere));
                },
                listMapper<T>()};
    }
};

}  // namespace api
