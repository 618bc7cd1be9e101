// Placeholder until the sample-episode generator is written.
int main() { return 0; }
