// The maker sequences of the PraxoT4 family against a scripted device: the
// framework's maker device with this family's sensor reading (200 selector
// 4), temperature factors (0x08), custom unit (239) and store (0xFE), under
// the limits of the model under test; the steps each sequence reports.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "../plugincore/fake_host.h"
#include "plugincore/maker_commands.h"
#include "praxot4/device_data.h"

namespace praxot4_test {

using pcore_test::FakeHost;
using pcore_test::FloatAt;

class MakerFamilyTest : public ::testing::Test {
protected:
    explicit MakerFamilyTest(pcore::MakerModelConfig (*config)()) : config_(config) {}

    void SetUp() override {
        saved_ = pcore::g_MakerModel;
        pcore::g_MakerModel = config_();
        pcore::g_MakerModel.storeTableWaitMs = 0;
        pcore::g_MakerModel.tempCompStoreWaitMs = 0;
        pcore::g_MakerModel.factorTableStoreWaitMs = 0;
        // The records the routines use (the model's of this binary, which
        // may be another of the family): what an earlier test of this
        // process read is stale, and a cell no read reaches must read 0.
        pcore::HartDeviceData& d = pcore::g_DeviceData;
        d.MarkAllStale();
        const auto clear = [](auto& table) {
            for (pcore::HartVariable& v : table) v.Reset();
        };
        clear(d.TempCompCells);
        clear(d.TempCompPressureReference);
        clear(d.TempCompTemperatureA);
        clear(d.TempCompTemperatureB);
        host.device.model = [this](uint8_t cmd, const std::vector<uint8_t>& q) { return Answer(cmd, q); };
    }
    void TearDown() override { pcore::g_MakerModel = saved_; }

    // This model's commands on top of the scripted maker device.
    std::optional<std::vector<uint8_t>> Answer(uint8_t cmd, const std::vector<uint8_t>& q) {
        if (cmd == 200 && !q.empty() && q[0] == 4) {
            std::vector<uint8_t> r = {4, 0xFB};
            pcore_test::PutFloat(r, rawTemperature);
            r.push_back(12);
            pcore_test::PutFloat(r, 40.0f);
            return r;
        }
        if (cmd == 239) {
            std::vector<uint8_t> r = {0x5A, 'k', 'P', 'a', ' ', ' ', ' '};
            pcore_test::PutFloat(r, 1.0f);
            pcore_test::PutFloat(r, density);
            return r;
        }
        if (cmd == 201 && q.size() >= 20 && q[2] == 0x08) {
            factors = {FloatAt(q, 6), FloatAt(q, 11)};
            return q;
        }
        if (cmd == 202 && q.size() >= 5 && q[2] == 0x08) {
            std::vector<uint8_t> r = {0x08, 0, 0, 0};
            pcore_test::PutFloat(r, factors[0]);
            r.push_back(0);
            pcore_test::PutFloat(r, factors[1]);
            r.resize(18, 0);  // a whole maker frame
            return r;
        }
        if (cmd == 201 && q.size() >= 5 && q[2] == 0xFE) {
            ++dataStores;
            return q;
        }
        return std::nullopt;
    }

    pcore::StepCallback Recorder() {
        return [this](uint32_t step, int32_t result, uint32_t index, intptr_t extra) {
            steps.emplace_back(step, result);
            stepValues.emplace_back(index, extra);
            return 0u;
        };
    }
    // Runs the sequence with send number fail (0-based) timing out: it
    // must end there with 0, its last step reported as failed.
    void ExpectEndsAtFailedSend(int fail, const std::function<int32_t()>& run) {
        SCOPED_TRACE(testing::Message() << "failed send " << fail);
        steps.clear();
        stepValues.clear();
        host.sent.clear();
        host.failSendAt = fail;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(host.sent.size(), static_cast<size_t>(fail + 1));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().second, 0);
    }
    // The sub-command of every request sent (0xEE for one without).
    std::vector<uint8_t> Subs() const {
        std::vector<uint8_t> s;
        for (const auto& r : host.sent) s.push_back(r.data.size() > 2 ? r.data[2] : 0xEE);
        return s;
    }
    // The first maker request of the command with this sub-command and first parameter.
    const pcore_test::SentRequest* Sent(uint8_t command, uint8_t sub, uint8_t p1) const {
        for (const auto& r : host.sent)
            if (r.command == command && r.data.size() > 3 && r.data[2] == sub && r.data[3] == p1) return &r;
        return nullptr;
    }
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> c;
        for (auto [s, r] : steps) c.push_back(s);
        return c;
    }

    FakeHost host;
    std::vector<std::pair<uint32_t, int32_t>> steps;          // code, result
    std::vector<std::pair<uint32_t, intptr_t>> stepValues;  // the two further values
    pcore::MakerModelConfig (*config_)();
    pcore::MakerModelConfig saved_;
    float rawTemperature = -23813.0f;
    float density = 0.8f;
    std::array<float, 2> factors = {1.5f, 2.0f};
    int dataStores = 0;
};

}  // namespace praxot4_test
