// Placeholder translation unit so gg_game exists before any game source lands.
