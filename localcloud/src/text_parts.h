#pragma once

#include <string>
#include <string_view>
#include <vector>

// Plain-text pieces of Korean transcripts and summaries: sentences and content words.
namespace localcloud::textparts {

std::string trim(std::string_view text);

// Sentences end at ".", "?" or "!" followed by white space or the end of the text; the
// mark stays with its sentence.
std::vector<std::string> sentences(std::string_view text);

// The words that carry meaning, in text order: white-space separated, outer punctuation
// removed, one trailing particle dropped ("출시는" -> "출시"), and without predicates
// ("진행합니다"), fillers ("이번", "그럼") and one-syllable words.
std::vector<std::string> contentWords(std::string_view text);

// Greetings and sign-offs ("감사합니다", "여기까지") that say nothing about the matter.
bool isPleasantry(std::string_view sentence);

} // namespace localcloud::textparts
