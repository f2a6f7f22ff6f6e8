// Keeps the framework library non-empty while its folder fills up.
namespace VXO { int commonAnchor = 0; }
