/*
 * Maps the common errno values to fixed Japanese reasons through _J, and any other value to the
 * system's strerror text converted to CP932.
 */
#include "platform/FileErrorReason.h"

#include "platform/Cp932.h"
#include "platform/J.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string FileErrorReason(int err)
{
    switch (err) {
    case ENOENT:
        return _J("ファイルまたはフォルダーがありません");
    case EISDIR:
        return _J("フォルダーです");
    case EACCES:
    case EPERM:
        return _J("アクセスが拒否されました");
    case ENOSPC:
        return _J("ディスクの空きがありません");
    case EROFS:
        return _J("読み取り専用のファイルシステムです");
    case EFBIG:
        return _J("ファイルが大きすぎます");
    case EWOULDBLOCK:
        return _J("ほかのプログラムが使用中です");
    case ENOMEM:
        return _J("メモリが足りません");
    default:
        break;
    }
    // The system's text follows the user's locale and may be UTF-8.
    const std::string text = std::strerror(err);
    // When the conversion fails, the system text is returned unconverted.
    return Utf8ToCp932(text).value_or(text);
}

} // namespace platform
