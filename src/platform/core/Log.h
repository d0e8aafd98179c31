#pragma once
// The platform log: free text lines on standard error. No levels, no file.

#include <string>
#include <vector>

namespace eng {

class Log {
public:
    void line(const std::string& text);
    void setQuiet(bool q) { quiet_ = q; }
    bool quiet() const { return quiet_; }
    // Tests read back what was logged.
    void setCapture(bool c) { capture_ = c; }
    const std::vector<std::string>& captured() const { return captured_; }
    bool contains(const std::string& part) const;

private:
    bool quiet_ = false;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

}  // namespace eng
