// The staves of a tune of several voices as a "%%score" or "%%staves"
// line lays them out, read once into its signs and voice ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScoreLayout {
  // The signs of the layout, in order: a voice's id; "(" and ")" around
  // voices that share a staff; "[" or "{" opening a bracket or a brace
  // over staves, and "]" or "}" closing the group opened last. "|" and "*"
  // are passed over.
  enum class Sign : int8_t { kVoice, kOpenStaff, kCloseStaff, kOpenGroup, kCloseGroup };
  struct Item {
    bool operator==(const Item&) const = default;
    Sign sign = Sign::kVoice;
    char group = '\0';  // kOpenGroup: '[' a bracket or '{' a brace
    std::string id;     // kVoice: the voice's id
  };

  bool operator==(const ScoreLayout&) const = default;
  bool empty() const { return text.empty(); }

  std::string text;         // the text after the word, stripped, as written
  std::vector<Item> items;  // its signs in order
};

// The layout the text after "%%score" or "%%staves" gives.
ScoreLayout read_score_layout(std::string_view text);
