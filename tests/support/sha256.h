// SHA-256 of a file's bytes, for tests that prove files unchanged byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Lower-case hex digest of `bytes`.
std::string Sha256(std::string_view bytes);
// Digest of the file's content, or "missing" when it cannot be read.
std::string Sha256OfFile(const std::filesystem::path& path);
