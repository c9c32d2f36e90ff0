// A frame as the render device records it: the drawing calls between two Presents, kept as
// commands with their vertices and indices so a frame can be compared with the one shown before
// it and sent to the renderer in parts. Only platform/render's device sources include it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace eng
{

class Texture;

namespace device
{

// One recorded drawing step. Vertices and indices live in the frame's shared arrays.
struct Command
{
    enum Kind : uint8_t
    {
        Clear,
        Geometry,
        Fill,
        Clip,
        NoClip,
    } kind = Clear;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{};
    std::shared_ptr<const Texture> texture; // alive until the frame after next is recorded
    uint64_t textureVersion = 0;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_FRect rect{};
    SDL_Rect clip{};

    bool SameAs(const Command& o) const
    {
        return kind == o.kind && blend == o.blend && std::memcmp(&color, &o.color, sizeof color) == 0 &&
               textureVersion == o.textureVersion && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
               firstIndex == o.firstIndex && indexCount == o.indexCount &&
               std::memcmp(&rect, &o.rect, sizeof rect) == 0 && std::memcmp(&clip, &o.clip, sizeof clip) == 0;
    }
};

struct Frame
{
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void Clear()
    {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    bool SameAs(const Frame& o) const
    {
        if (commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
            indices.size() != o.indices.size())
            return false;
        for (size_t i = 0; i < commands.size(); ++i)
            if (!commands[i].SameAs(o.commands[i]))
                return false;
        static_assert(sizeof(SDL_Vertex) == 20, "vertices compare as bytes");
        return (vertices.empty() ||
                std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0) &&
               (indices.empty() || std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0);
    }
};

// How many leading commands of a and b are the same, vertices and indices included.
size_t CommonPrefix(const Frame& a, const Frame& b);
// The first `count` commands of `from`, with their vertices and indices.
void CopyPrefix(const Frame& from, size_t count, Frame& to);

} // namespace device
} // namespace eng
