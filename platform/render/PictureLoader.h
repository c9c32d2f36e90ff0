// Pictures read and scaled down to the size they are shown, off the frame: a worker thread of
// its own reads each file and scales it; the main loop makes textures of a few of them a frame
// (Upload). A screen asks for the pictures it is about to show and holds the tickets; a ticket
// dropped before its turn is never read, and its texture goes with the last ticket.
#pragma once

#include "platform/render/Texture.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng
{

struct Image;

// The picture of `src` scaled to fit w x h pixels, each one the average of the source pixels it
// covers (weighted by their opacity, so see-through pixels lend it no colour).
Image ScaleDown(const Image& src, int w, int h);

class PictureLoader
{
  public:
    // One picture asked for. Read on the main thread only.
    struct Ticket
    {
        std::string path;
        int size = 0;
        TexturePtr texture;  // once uploaded
        bool failed = false; // the file could not be read
        bool done() const { return texture || failed; }
    };
    using TicketPtr = std::shared_ptr<Ticket>;

    static PictureLoader& Get();
    ~PictureLoader();

    // The picture under assets/ scaled down to fit `size` x `size` pixels (never up): a ticket
    // that is done a few frames later. Asking again for one still held gives the same ticket.
    // Main thread only.
    TicketPtr Ask(const std::string& assetPath, int size);
    // Makes textures of at most `count` read pictures, the earliest asked first; how many it made.
    // Main thread only.
    int Upload(int count);
    // Pictures asked for and not yet uploaded (read or waiting to be).
    int Pending() const;
    // Stops the worker; what was not yet read is dropped (tickets held stay undone).
    void Shutdown();

  private:
    struct Job
    {
        std::weak_ptr<Ticket> ticket;
        std::string path;
        int size = 0;
    };
    struct Result
    {
        std::weak_ptr<Ticket> ticket;
        std::shared_ptr<Image> image; // null: the file could not be read
        std::string error;
    };
    void Work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Result> m_results;
    int m_reading = 0;
    bool m_stop = false;
    std::thread m_worker;
    // Main thread only: tickets held somewhere, by path and size.
    std::map<std::pair<std::string, int>, std::weak_ptr<Ticket>> m_tickets;
};

} // namespace eng
