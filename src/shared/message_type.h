#pragma once

// The kind of a message; snack bars, message bubbles and full-page notices pick colour and icon by it.
enum class MessageType { info, success, warning, error };
