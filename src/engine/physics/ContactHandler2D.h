#pragma once
// Components that want 2D contact notifications also inherit this interface. After each fixed
// step, every enabled handler on either object of a pair that started or stopped touching is
// called; a pair with a trigger collider gets the trigger calls, others the collision calls.
// The other collider is null when it was destroyed before the notification went out.
namespace engine {

class Collider2D;
class Rigidbody2D;

struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // the receiving object's own collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if it has one
};

class ContactHandler2D {
 public:
  virtual ~ContactHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace engine
