#pragma once
// Fields of the headless runner's closing JSON line. Scene builders add the
// fields of what they build (the car, the run, the coins); the runner prints
// them after its own in the order they were added.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace scene {

struct ReportValue;
using ReportObject = std::vector<std::pair<std::string, ReportValue>>;
using ReportList = std::vector<ReportValue>;

struct ReportValue {
    std::variant<std::int64_t, std::uint64_t, double, std::string, bool, ReportObject, ReportList> v;
    ReportValue(std::int64_t i) : v(i) {}  // NOLINT
    ReportValue(int i) : v(static_cast<std::int64_t>(i)) {}  // NOLINT
    ReportValue(std::uint64_t i) : v(i) {}  // NOLINT
    ReportValue(double d) : v(d) {}  // NOLINT
    ReportValue(std::string s) : v(std::move(s)) {}  // NOLINT
    ReportValue(const char* s) : v(std::string(s)) {}  // NOLINT
    ReportValue(bool b) : v(b) {}  // NOLINT
    ReportValue(ReportObject o) : v(std::move(o)) {}  // NOLINT
    ReportValue(ReportList l) : v(std::move(l)) {}  // NOLINT
};

class Report {
public:
    using Field = std::function<ReportValue()>;
    void add(std::string key, Field f) { fields_.emplace_back(std::move(key), std::move(f)); }
    const std::vector<std::pair<std::string, Field>>& fields() const { return fields_; }

private:
    std::vector<std::pair<std::string, Field>> fields_;
};

// Writes a value as compact JSON. Reals keep six decimals at most, so the
// line is the same for the same run on any machine with IEEE doubles.
std::string toJson(const ReportObject& o);

}  // namespace scene
