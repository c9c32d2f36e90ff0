// The kernel's random source in a browser: the page's crypto.getRandomValues, which the C
// library reaches as getentropy (at most 256 bytes a call). The game's crypto asks getrandom.
#include <cstddef>

#include <sys/random.h>
#include <unistd.h>

extern "C" ssize_t getrandom(void* buffer, std::size_t length, unsigned int)
{
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length)
    {
        const std::size_t n = length - done < 256 ? length - done : 256;
        if (getentropy(out + done, n) != 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += n;
    }
    return static_cast<ssize_t>(done);
}
