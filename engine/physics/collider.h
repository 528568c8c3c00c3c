#pragma once
// The base of every collider. A collider takes part in the physics world of
// its scene object's world while it is enabled and its object is active in
// the hierarchy; it is placed by its node, so moving, hiding or destroying the
// object is seen by the next query.
//
// Scale: each collider applies the absolute world scale of its node
// (SceneNode::worldScale) to its own dimensions and places its `center`
// through the node's full local-to-world transform:
//   sphere   radius x the largest of the three scale components
//   box      size x scale, component by component
//   capsule  height x the scale along `direction`, radius x the larger of the
//            other two components; the height never drops below the diameter
// Negative sizes count by their magnitude.
//
// Its fields are set through their setters, which tell the physics world, so
// that a collider nothing changed is not looked at again by a query.

#include "engine/core/component.h"
#include "engine/physics/collider_shape.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
  // A trigger reports colliders entering it (OnOverlapBegin) and can itself
  // be hit by queries unless they ignore triggers.
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool on);

  // The volume in world space, from the node as it is now.
  virtual ColliderShape worldShape() const = 0;

  // The rigidbody on this object or its nearest ancestor that has one.
  Rigidbody* attachedRigidbody() const;

protected:
  // A shape of `kind` centred on `center` (local space), turned with the node.
  ColliderShape PlacedShape(ShapeKind kind, Vec3 center) const;
  // The node's world scale, every component made non-negative.
  Vec3 worldScale() const;
  // Tells the physics world that a field changed, so the next query sees it.
  void FieldChanged();
  // Sets `field` to `value`, telling the physics world when that changes it.
  template <class T>
  void SetField(T& field, const T& value) {
    if (field == value) return;
    field = value;
    FieldChanged();
  }

  void OnActivated() final;
  void OnDeactivated() final;

  bool isTrigger_ = false;
};

}  // namespace engine
