// Cheaper forms of a textured layer with the same colours: quads cut down to the texels of their
// picture that show, and the triangles over a picture's even middle drawn in its colour without
// the texture. Only platform/render's device sources include it.
#pragma once

#include "platform/render/FrameRecording.h"

#include <SDL.h>

#include <vector>

namespace eng
{

class Texture;

namespace device
{

// Quads drawn from a texture with see-through margins, blended: each quad (four vertices, two
// triangles over its diagonal, upright texture coordinates, one colour) is cut down to the parts
// over texels that show (the picture's visible box, or each of its visible column spans, such as
// the glyphs of a text, apart), with the texel around them that filtering reaches; a quad over
// none is left out. Every pixel left out would have kept its colour. False when the geometry is
// not such quads; else `verts` and `kept` hold the quads that remain.
bool TrimQuads(const SDL_Vertex* v, int n, const int* indices, int count, const Texture& t,
               std::vector<SDL_Vertex>& verts, std::vector<int>& kept);

// Records the n vertices (and indices) of geometry `cmd` over a texture with an even middle,
// the triangles that lie wholly over it in its colour without the texture, in runs that keep the
// drawing order; false (nothing recorded) when no triangle lies there. Returns the draw calls
// recorded in `calls`.
struct SplitScratch
{
    std::vector<int> order;
    std::vector<SDL_Vertex> block;
    std::vector<char> flat;
};
bool SplitEven(Frame& f, const Command& cmd, SDL_BlendMode blend, const Texture& texture, const SDL_Vertex* out, int n,
               const int* indices, int count, SplitScratch& scratch, int& calls);

} // namespace device
} // namespace eng
