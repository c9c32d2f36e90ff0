// The game's one random source. Seedable, so a run can be replayed.
#pragma once

#include <cstdint>
#include <random>

namespace eng
{

class Random
{
  public:
    static void Seed(uint64_t seed) { Engine().seed(seed); }
    // Uniform in [min, max] for floats.
    static float Range(float min, float max)
    {
        if (max < min)
            std::swap(min, max);
        return min + (max - min) * Value();
    }
    // Uniform in [min, max) for integers; min when the range is empty.
    static int Range(int min, int max)
    {
        if (max <= min)
            return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    // Uniform in [0, 1).
    static float Value()
    {
        float v = std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine());
        return v < 1.0f ? v : 0.0f;
    }

  private:
    static std::mt19937_64& Engine()
    {
        static std::mt19937_64 e{20261223};
        return e;
    }
};

} // namespace eng
