/*
 * Turns requests for pictures into textures in three steps: Ask queues a job, the thread running
 * Work reads and shrinks the file with ScaleDown, and Upload makes the texture and fills in the
 * ticket. The mutex guards both queues, m_reading and m_stop, and is let go during the slow
 * reading, scaling and texture making. m_tickets and the contents of tickets are not under that
 * lock, so they belong to the main thread. Jobs and results hold their tickets weakly, so dropping
 * the last ticket cancels work not yet begun.
 */
#include "platform/render/PictureLoader.h"

#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/io/FileSystem.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
// For each of `out` cells over `in` source pixels: the source pixels it covers and how much of
// each (the weights of a cell sum to one).
struct Span
{
    int first = 0;
    std::vector<float> weights;
};

// Five pixels over two cells give a step of 2.5: cell 0 starts at 0 with weights 0.4, 0.4, 0.2,
// and cell 1 starts at 2 with 0.2, 0.4, 0.4, so pixel 2 is shared. `out` must be above zero.
std::vector<Span> Spans(int in, int out)
{
    std::vector<Span> spans(static_cast<size_t>(out));
    const double step = static_cast<double>(in) / out;
    for (int i = 0; i < out; ++i)
    {
        const double a = i * step, b = (i + 1) * step;
        Span& s = spans[static_cast<size_t>(i)];
        s.first = static_cast<int>(std::floor(a));
        // The cap keeps a rounding error in b from reaching a pixel past the end.
        const int last = std::min(in - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int k = s.first; k <= last; ++k)
            s.weights.push_back(static_cast<float>((std::min<double>(b, k + 1) - std::max<double>(a, k)) / step));
    }
    return spans;
}
} // namespace

Image ScaleDown(const Image& src, int w, int h)
{
    if (!src.Valid() || w <= 0 || h <= 0)
        return {};
    if (w >= src.w && h >= src.h)
        return src;
    w = std::min(w, src.w), h = std::min(h, src.h);
    // Opacity-weighted colours, averaged along the rows, then down the columns.
    const std::vector<Span> xs = Spans(src.w, w), ys = Spans(src.h, h);
    std::vector<float> rows(static_cast<size_t>(w) * src.h * 4);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float acc[4] = {};
            const Span& s = xs[static_cast<size_t>(x)];
            for (size_t k = 0; k < s.weights.size(); ++k)
            {
                const uint8_t* p = src.At(s.first + static_cast<int>(k), y);
                const float a = p[3] * s.weights[k];
                acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a;
            }
            std::copy(acc, acc + 4, &rows[(static_cast<size_t>(y) * w + x) * 4]);
        }
    Image out(w, h);
    for (int y = 0; y < h; ++y)
    {
        const Span& s = ys[static_cast<size_t>(y)];
        for (int x = 0; x < w; ++x)
        {
            float acc[4] = {};
            for (size_t k = 0; k < s.weights.size(); ++k)
            {
                const float* p = &rows[(static_cast<size_t>(s.first + static_cast<int>(k)) * w + x) * 4];
                for (int c = 0; c < 4; ++c)
                    acc[c] += p[c] * s.weights[k];
            }
            uint8_t* q = out.At(x, y);
            const float alpha = acc[3];
            // Dividing by the summed opacity undoes the weighting: an opaque red pixel averaged
            // with a clear green one gives red 255 at alpha 128. A cell with no opacity becomes
            // black, as there is nothing to divide by.
            for (int c = 0; c < 3; ++c)
                q[c] = alpha > 0 ? static_cast<uint8_t>(std::clamp(std::lround(acc[c] / alpha), 0L, 255L)) : 0;
            q[3] = static_cast<uint8_t>(std::clamp(std::lround(alpha), 0L, 255L));
        }
    }
    return out;
}

PictureLoader& PictureLoader::Get()
{
    static PictureLoader loader;
    return loader;
}

// A std::thread destroyed while still joinable ends the program, so the worker is joined first.
PictureLoader::~PictureLoader() { Shutdown(); }

PictureLoader::TicketPtr PictureLoader::Ask(const std::string& assetPath, int size)
{
    const auto key = std::make_pair(assetPath, size);
    if (auto it = m_tickets.find(key); it != m_tickets.end())
    {
        // A failed ticket is handed out again too while someone holds it; the file is tried anew
        // only once it is dropped.
        if (TicketPtr held = it->second.lock())
            return held;
        m_tickets.erase(it);
    }
    auto ticket = std::make_shared<Ticket>();
    ticket->path = assetPath;
    ticket->size = size;
    m_tickets[key] = ticket;
    // Forget the tickets nobody holds any more.
    for (auto it = m_tickets.begin(); it != m_tickets.end();)
        it = it->second.expired() ? m_tickets.erase(it) : std::next(it);
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
        m_jobs.push_back({ticket, AssetPath(assetPath), size});
        // The thread starts with the first job, and again after a Shutdown.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { Work(); });
    }
    m_wake.notify_one();
    return ticket;
}

// Dropped and failed results are used up without counting, so one call can take more than `count`
// of them from the queue.
int PictureLoader::Upload(int count)
{
    int made = 0;
    while (made < count)
    {
        Result r;
        {
            std::lock_guard lock(m_mutex);
            if (m_results.empty())
                break;
            r = std::move(m_results.front());
            m_results.pop_front();
        }
        TicketPtr t = r.ticket.lock();
        if (!t)
            continue; // nobody wants it any more
        if (!r.image)
        {
            LogError("cannot read picture '" + t->path + "': " + r.error);
            t->failed = true;
            continue;
        }
        std::string name = t->path;
        if (auto slash = name.find_last_of('/'); slash != std::string::npos)
            name = name.substr(slash + 1);
        t->texture = Texture::FromImage(*r.image, name + "@" + std::to_string(t->size));
        t->failed = !t->texture;
        ++made;
    }
    return made;
}

int PictureLoader::Pending() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_jobs.size() + m_results.size()) + m_reading;
}

void PictureLoader::Shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    // Joined without the lock, since the worker needs it to hand over the picture it is on; that
    // late result is why m_results is cleared only afterwards.
    if (m_worker.joinable())
        m_worker.join();
    std::lock_guard lock(m_mutex);
    m_results.clear();
    m_stop = false;
}

void PictureLoader::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (job.ticket.expired())
            continue; // dropped before its turn
        // Counted before the lock goes, and uncounted in the same hold that queues the result, so
        // Pending does not miss the picture while it is in neither queue.
        ++m_reading;
        lock.unlock();
        std::string error;
        std::shared_ptr<Image> image;
        if (auto read = LoadImage(job.path, &error))
            image = std::make_shared<Image>(ScaleDown(*read, job.size, job.size));
        lock.lock();
        --m_reading;
        m_results.push_back({std::move(job.ticket), std::move(image), std::move(error)});
    }
}

} // namespace eng
