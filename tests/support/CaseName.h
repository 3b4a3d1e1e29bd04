#pragma once

// Names each instance of a parameterised test after its case's name.

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& instance) const
    {
        return instance.param.name;
    }
};
