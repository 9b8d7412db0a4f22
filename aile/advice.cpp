/*
 * Turns a failure of the wing job into advice for the user: KeysToChange picks the settings to
 * try, AdviceText joins them into one French phrase, and AsTheWindowShowsIt rewrites the failure's
 * message with the panel's field names and the desktop's decimal sign. They share no state besides
 * a constant table of remedies, and the keys passed from the first to the second come from the
 * schema's lookups.
 */
#include "aile/advice.h"

#include <algorithm>
#include <cctype>

namespace filtrac::aile {

namespace {

struct Remedy {
  const char* section;  // the failing key
  const char* key;
  // The keys to change, in order, the failing key (the machine's limit) last.
  std::vector<std::pair<const char*, const char*>> keys;
};

// The failures of the machine's limits, which the job can mostly avoid.
const std::vector<Remedy>& Remedies() {
  static const std::vector<Remedy> remedies = {
      {"machine",
       "max_tower_speed",
       {{"cut", "speed"}, {"block", "left"}, {"machine", "max_tower_speed"}}},
      {"machine",
       "travel_x",
       {{"root", "x"}, {"tip", "x"}, {"block", "left"}, {"machine", "travel_x"}}},
      {"machine",
       "travel_y",
       {{"root", "y"}, {"tip", "y"}, {"block", "left"}, {"machine", "travel_y"}}},
  };
  return remedies;
}

bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

// Tries three cases in order: a key with an item is a spar's and gives just its own field, a key
// in the remedies table gives that row's list, and another key gives itself. A key the schema
// doesn't find is dropped, so the result can be empty even for a failure that names one.
std::vector<const wing::Key*> KeysToChange(const wing::Failure& failure) {
  std::vector<const wing::Key*> keys;
  if (!failure.key) return keys;
  if (failure.key->item) {
    if (const wing::Key* k = wing::FindSparKey(failure.key->key)) keys.push_back(k);
    return keys;
  }
  for (const Remedy& r : Remedies())
    if (failure.key->section == r.section && failure.key->key == r.key) {
      for (const auto& [section, key] : r.keys)
        if (const wing::Key* k = wing::FindKey(section, key)) keys.push_back(k);
      return keys;
    }
  if (const wing::Key* k = wing::FindKey(failure.key->section, failure.key->key)) keys.push_back(k);
  return keys;
}

std::string AdviceText(const std::vector<const wing::Key*>& keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The first key is tested before the last, so a single key is never called a last resort; two
    // keys give no "ou" between them.
    if (i == 0)
      text = "à changer : ";
    else if (i + 1 == keys.size())
      text += " ; en dernier recours : ";
    else
      text += " ; ou ";
    text += wing::FieldName(*keys[i]);
  }
  return text;
}

std::string AsTheWindowShowsIt(const std::string& message, char decimal_point) {
  std::string text;
  std::size_t i = 0;
  while (i < message.size()) {
    // A key's tag: its field before it.
    if (message[i] == '[') {
      bool named = false;
      for (const wing::Key& key : wing::Keys()) {
        const std::string tag = wing::KeyTag(key);
        const std::size_t end = i + tag.size();
        // The character after the tag must not continue the word, or "[cut] speed" would match the
        // beginning of "[cut] speed_max".
        if (message.compare(i, tag.size(), tag) == 0 &&
            (end == message.size() || !IsWordChar(message[end]))) {
          // "(Machine, Course X des tours, [machine] travel_x)" within brackets, else
          // "Saumon, Corde ([tip] chord)".
          if (!text.empty() && text.back() == '(')
            text += wing::FieldName(key) + ", " + tag;
          else
            text += wing::FieldName(key) + " (" + tag + ")";
          i = end;
          named = true;
          break;
        }
      }
      if (named) continue;
    }
    // A word: a number's decimal point becomes the desktop's.
    if (IsWordChar(message[i]) || message[i] == '.') {
      std::size_t end = i;
      while (end < message.size() && (IsWordChar(message[end]) || message[end] == '.')) ++end;
      std::string word = message.substr(i, end - i);
      const bool digits_only = std::all_of(word.begin(), word.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
      });
      const std::size_t dot = word.find('.');
      // Just one point with digits on both sides counts: with a comma as separator "12.5" becomes
      // "12,5", while "3.", ".5", "1.2.3" and "e205.dat" stay as they are.
      if (digits_only && dot != std::string::npos && dot > 0 && dot + 1 < word.size() &&
          word.find('.', dot + 1) == std::string::npos)
        word[dot] = decimal_point;
      text += word;
      i = end;
      continue;
    }
    text += message[i++];
  }
  return text;
}

}  // namespace filtrac::aile
