#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "foundation/ModelMapper.h"
#include "models/shell/SystemContent.h"

namespace shell {

// A notice from the server's "syslogic" IM account: its type ("1" to "10") and its data. The
// app-wide IM listener parses it from the message text and posts it under the type's
// notification name (see kSystemNoticeNames in api/NotificationNames.h).
struct SystemNotiModel {
    std::optional<std::string> mType;
    SystemContent content;

    // Position of this notice's name in kSystemNoticeNames (mType minus 1), or none when mType
    // is missing, not a plain decimal number or outside "1" to "10".
    std::optional<std::size_t> noticeIndex() const;

    static void describe(foundation::ModelMapper::Fields<SystemNotiModel>& f);
};

}  // namespace shell
