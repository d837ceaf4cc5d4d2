// Process-wide objects registered under their types at start-up; they live as long as the
// application.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace imlovar::shell {

class ManagedState {
 public:
  // The first object registered under a type stays; later ones are dropped.
  template <class T>
  void add(std::unique_ptr<T> object) {
    objects_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(object)));
  }

  template <class T>
  T* find() const {
    auto it = objects_.find(std::type_index(typeid(T)));
    return it == objects_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> objects_;
};

}  // namespace imlovar::shell
