// Keeps the game library non-empty while its folders fill up.
namespace tracetint { int gameAnchor = 0; }
