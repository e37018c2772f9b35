#pragma once

#include <QtGlobal>

// The largest answer the client reads, by kind of answer. Each lies far above the largest real answer, so
// only a broken or hostile backend meets it; a larger answer is cut off while it arrives, never held whole.
namespace answer_ceiling {
// Records and lists, the board's window included (6,000 bookings come to about 6 MB).
inline constexpr qint64 json = 64LL * 1024 * 1024;
// A file saved as the backend sends it: the audit log's CSV export, the guest register.
inline constexpr qint64 textExport = 256LL * 1024 * 1024;
// A document such as a guest's scanned identity paper.
inline constexpr qint64 document = 32LL * 1024 * 1024;
// A logo or photo.
inline constexpr qint64 image = 16LL * 1024 * 1024;
}  // namespace answer_ceiling
