namespace sim {
const char* Version() { return "1.0.0"; }
}  // namespace sim
