#pragma once
// One of the program's globals that a test changes (palette_scale,
// tempscreen, graph, run_unpaced...), put back as the test found it when
// the guard goes, however the test ends, so no test leaves it changed for
// the tests after it.

template <class T>
class scoped_global {
 public:
  // Keeps what the global holds; the test may then change it at will.
  explicit scoped_global(T& global) : global_(global), saved_(global) {}
  // Keeps what the global holds and sets it to value.
  scoped_global(T& global, const T& value) : global_(global), saved_(global) { global_ = value; }
  ~scoped_global() { global_ = saved_; }
  scoped_global(const scoped_global&) = delete;
  scoped_global& operator=(const scoped_global&) = delete;

 private:
  T& global_;
  T saved_;
};
