/*
 * Finds the schema key a message mentions by searching the text for each key's tag.
 */
#include "aile/projectkeys.h"

#include <cctype>

namespace filtrac::aile {

const wing::Key* KeyOfMessage(const std::string& message) {
  const wing::Key* found = nullptr;
  std::size_t found_at = std::string::npos;
  for (const wing::Key& key : wing::Keys()) {
    const std::string tag = wing::KeyTag(key);
    for (std::size_t at = message.find(tag); at != std::string::npos;
         at = message.find(tag, at + 1)) {
      const std::size_t end = at + tag.size();
      // A letter, digit or underscore after the tag means a longer key's name, so the search goes
      // on from the next character.
      const bool longer =
          end < message.size() &&
          (std::isalnum(static_cast<unsigned char>(message[end])) || message[end] == '_');
      if (longer) continue;
      // Keys come in the schema's order, not the message's, so the earliest position decides.
      if (at < found_at) {
        found = &key;
        found_at = at;
      }
      break;
    }
  }
  return found;
}

std::string FieldOfMessage(const std::string& message) {
  const wing::Key* key = KeyOfMessage(message);
  return key == nullptr ? std::string() : wing::FieldName(*key);
}

}  // namespace filtrac::aile
