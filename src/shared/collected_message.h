#pragma once
// getMsg of the menu and the power bar: appends to the component's own text and returns
// it. Nothing in the game reads the text; it is reachable only by a message.
#include <string>

namespace CollectedMessage {

inline std::string append(std::string& message, const std::string& val) {
  message += val;
  return message;
}

}  // namespace CollectedMessage
