// A test under a model's maker configuration: installed before each test,
// the one before given back after it.
#pragma once

#include <gtest/gtest.h>

#include "plugincore/maker_commands.h"

namespace pcore_test {

template <pcore::MakerModelConfig (*Config)()>
class MakerModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = pcore::g_MakerModel;
        pcore::g_MakerModel = Config();
    }
    void TearDown() override { pcore::g_MakerModel = saved_; }

private:
    pcore::MakerModelConfig saved_;
};

}  // namespace pcore_test
