#pragma once
// A plain process-wide object made on first access: T's parameterless constructor, then
// Initialize(). It lives until the process ends.
namespace VXO::Common {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = [] {
      T* t = new T();  // never freed: users may reach it from static destructors
      static_cast<Singleton<T>*>(t)->Initialize();
      return t;
    }();
    return *instance;
  }
  // Does nothing; calling it forces creation.
  void Preload() {}
  bool initialized() const { return initialized_; }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  virtual void Initialize() { initialized_ = true; }

 private:
  bool initialized_ = false;
};

}  // namespace VXO::Common
