#pragma once

// The kind of a snack bar, message bubble or full-page notice; it picks the colour and the icon. The order is
// the kind's index.
enum class MessageType { info, success, warning, error };
