// A picture of a job, to scale: one SVG user unit is one millimetre, and the picture's size
// is given in millimetres so that it prints at scale.
//
// Above, the side view (x to the right, y up) over a millimetre grid (a darker line every
// 10 mm): the root and tip profiles as designed (black, grey dashed), the wire on the block's
// left and right faces (green, orange), the left and right towers' paths (blue, red), the
// moves with the wire off (thin dashed) and the lead-in points (circles). Below, the plan
// view (x to the right, z down from the left tower plane): both tower planes, the block and
// each profile's chord on its face. A legend names each colour in French.
#pragma once

namespace filtrac::wing {}  // namespace filtrac::wing
