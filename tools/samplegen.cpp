// Writes the project's sample pictures into a folder (placeholder).
int main() { return 0; }
