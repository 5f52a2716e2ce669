#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Utilities::Tools {

template <typename Container = std::vector<std::string>>
class StringTokenizer {
public:
    /// Appends each run of characters that are not among the delimiters. No token is empty.
    void tokenize(std::string_view text, std::string_view delimiters) {
        std::size_t start = text.find_first_not_of(delimiters);
        while (start != std::string_view::npos) {
            const std::size_t end = text.find_first_of(delimiters, start);
            mTokens.emplace_back(text.substr(start, end - start));
            start = text.find_first_not_of(delimiters, end);
        }
    }

    const Container& GetTokens() const { return mTokens; }

private:
    Container mTokens;
};

/// The tokens of one text.
inline std::vector<std::string> Tokenize(std::string_view text, std::string_view delimiters) {
    StringTokenizer tokenizer;
    tokenizer.tokenize(text, delimiters);
    return tokenizer.GetTokens();
}

}  // namespace Corvane::Utilities::Tools
