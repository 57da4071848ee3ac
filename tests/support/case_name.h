// Names for the cases of parameterised suites. Without a generator GoogleTest
// numbers the cases and prints their bytes, so a name says nothing and
// changes from one process to the next; ctest -R and CI history need names
// that read as what the case is and stay put.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A test name made from a description: every character a GoogleTest name
// cannot hold becomes '_'.
inline std::string caseName(std::string_view what) {
    std::string name;
    for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// A test name for a case at a screen point: x12_y34.
inline std::string pointName(int x, int y) { return "x" + std::to_string(x) + "_y" + std::to_string(y); }

// The name generator for suites whose cases carry their description in a
// `name` member:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Values(...), testsupport::NamedCase{});
struct NamedCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace testsupport
