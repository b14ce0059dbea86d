// Keeps every library non-empty while its area is still growing.
