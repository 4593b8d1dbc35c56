#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace st {

namespace {

constexpr float kMinMass = 0.0001f;
constexpr float kFriction = 0.4f;
constexpr float kMaxRayLength = 1e5f;  // Box2D wants a finite segment
constexpr float kSameTolerance = 1e-5f;

b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

uint64_t ObjectKey(const Object& o) {
    HandleTable::Id id = o.handleId();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// The local placement of an object and its parents, by transform version: when none of it changed, neither
// did the world one.
struct Pose {
    const Object* object;
    uint32_t version;
    bool operator==(const Pose&) const = default;
};

void ChainPoses(const Object& o, std::vector<Pose>& out) {
    out.clear();
    for (const Object* a = &o; a; a = a->parentObject()) out.push_back({a, a->transform.version()});
}

// Whether the object is shown, and (when it is) whether its chain of poses is as recorded: one walk up the
// parents without building a list, since this runs for every body before every query.
bool ShownAndPlacedAsBefore(const Object& o, const std::vector<Pose>& poses, bool& same) {
    size_t i = 0;
    same = true;
    for (const Object* a = &o; a; a = a->parentObject(), ++i) {
        if (!a->activeSelf()) return false;
        if (same && (i >= poses.size() || poses[i].object != a || poses[i].version != a->transform.version()))
            same = false;
    }
    if (i != poses.size()) same = false;
    return true;
}

// 2 x 2 linear map from the collider's space to the body's frame (scale, mirror turns, skew).
struct Linear {
    Vec2 ex{1, 0}, ey{0, 1};
    Vec2 Apply(Vec2 p) const { return ex * p.x + ey * p.y; }
    bool Near(const Linear& o) const {
        return std::fabs(ex.x - o.ex.x) < kSameTolerance && std::fabs(ex.y - o.ex.y) < kSameTolerance &&
               std::fabs(ey.x - o.ey.x) < kSameTolerance && std::fabs(ey.y - o.ey.y) < kSameTolerance;
    }
};

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull without collinear points (monotone chain); Box2D would quietly swap a degenerate outline for
// a unit box, so the outline is checked here first.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return {};
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

bool UsableOutline(const std::vector<Vec2>& hull) {
    if (hull.size() < 3) return false;
    float area = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        area += a.x * b.y - a.y * b.x;
        if (Vec2::Distance(a, b) < b2_linearSlop) return false;  // Box2D would weld these
    }
    return area * 0.5f > b2_linearSlop * b2_linearSlop;
}

}  // namespace

RaycastHit2D::operator bool() const {
    return collider.get() != nullptr;
}

Object* RaycastHit2D::gameObject() const {
    Collider2D* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    Object* o = gameObject();
    return o ? &o->transform : nullptr;
}

// What a fixture's user data points at.
struct ColliderSlot {
    Ref<Collider2D> collider;
    Ref<Object> object;
    uint64_t order = 0;  // object creation, then collider index
};

struct PhysicsWorld::Impl : public b2ContactListener {
    struct Entry;
    // One collider's fixture. The fields a query reads come first, so a scan over the colliders touches
    // one line of each before Box2D's own.
    // One collider's fixture. The fields a point query reads come first (two cache lines), so a scan over
    // the colliders reads little besides the collider itself.
    struct Shape {
        // The fixture's shape, its body's transform and the box around both, copied whenever the body
        // moves: a point query tests these and reads neither the fixture nor the body.
        const b2Shape* geometry = nullptr;
        b2Transform xf;
        b2AABB bounds;
        Collider2D* raw = nullptr;  // components die only with their object, so this lives as long as it
        Object* object = nullptr;
        Component* companion = nullptr;  // the caller's companion of the object (CompanionFinder)
        // What the fixture was built from.
        b2Fixture* fixture = nullptr;
        BoxSize box;
        CircleRadius circle;
        Vec2 offset;
        bool enabled = false;
        bool polygonSet = false;
        bool shown = false;  // the object and its parents are shown (its body is enabled)
        bool stale = true;   // the body's linear map changed since the fixture was made
        PhysicsWorld::CompanionFinder companionFinder = nullptr;  // what `companion` was found by
        Entry* entry = nullptr;
        std::vector<Vec2> polygon;
        Ref<Collider2D> collider;
        std::unique_ptr<ColliderSlot> slot;

        bool Matches(const Collider2D& col) const {
            return !stale && enabled == col.enabled && box == col.box && circle == col.circle &&
                   offset == col.offset && polygonSet == col.polygon.set &&
                   (!polygonSet || polygon == col.polygon.points);
        }
    };
    struct Entry {
        Ref<Object> object;
        // Objects are freed only after OnObjectsDestroyed has dropped their entries, so this stays good.
        Object* raw = nullptr;
        uint64_t order = 0;
        Rigidbody2D* rigidbody = nullptr;  // lives as long as the object
        b2Body* body = nullptr;
        std::vector<std::unique_ptr<Shape>> shapes;
        size_t componentCount = 0;  // of the object when its components were last looked at
        std::vector<Pose> poses;
        bool placed = false;
        Linear linear;
        float angle = 0;  // radians, the body's turn as last set or written back
        BodyType type = BodyType::Static;
        float mass = 1, gravityScale = 1;
        bool fixedRotation = false;
        bool active = true;
    };
    struct Contact {
        ColliderSlot a, b;
        Vec2 point;
        Vec2 velocityA, velocityB;
    };

    b2World world{b2Vec2(0, -9.81f)};
    std::vector<std::unique_ptr<Entry>> entries;  // in the order they were tracked
    std::unordered_map<uint64_t, Entry*> byObject;
    std::vector<Contact> contacts;
    // Every shape in query order (object creation, then collider index); rebuilt when shapes come or go.
    std::vector<Shape*> ordered;
    bool orderStale = true;
    std::vector<Ref<Object>> changed;  // scratch for the engine's change notes

    Impl() { world.SetContactListener(this); }

    void BeginContact(b2Contact* contact) override {
        auto* sa = reinterpret_cast<ColliderSlot*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* sb = reinterpret_cast<ColliderSlot*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!sa || !sb) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        Vec2 point = contact->GetManifold()->pointCount > 0 ? V2(wm.points[0]) : Vec2{};
        contacts.push_back({*sa, *sb, point, V2(contact->GetFixtureA()->GetBody()->GetLinearVelocity()),
                            V2(contact->GetFixtureB()->GetBody()->GetLinearVelocity())});
    }

    Entry& Track(Object& o) {
        auto [it, fresh] = byObject.try_emplace(ObjectKey(o), nullptr);
        if (fresh) {
            // Kept in creation order, which is the order point queries report.
            auto at = std::upper_bound(
                entries.begin(), entries.end(), o.creationSeq(),
                [](uint64_t seq, const std::unique_ptr<Entry>& e) { return seq < e->order; });
            it->second = entries.insert(at, std::make_unique<Entry>())->get();
            Entry& e = *it->second;
            e.order = o.creationSeq();
            e.raw = &o;
            e.object = &o;
            b2BodyDef def;
            def.type = b2_staticBody;
            e.body = world.CreateBody(&def);
            orderStale = true;
            o.NoteChanged();  // placed at the next look
        }
        Entry& e = *it->second;
        // Components added since the last look.
        for (auto& c : o.components()) {
            if (auto* col = dynamic_cast<Collider2D*>(c.get())) {
                bool known = std::any_of(e.shapes.begin(), e.shapes.end(),
                                         [&](const std::unique_ptr<Shape>& s) { return s->raw == col; });
                if (!known) {
                    auto s = std::make_unique<Shape>();
                    s->collider = col;
                    s->raw = col;
                    s->object = &o;
                    s->entry = &e;
                    s->shown = e.active;
                    s->slot = std::make_unique<ColliderSlot>(ColliderSlot{
                        col, &o, (o.creationSeq() << 8) + std::min<uint64_t>(e.shapes.size(), 255)});
                    e.shapes.push_back(std::move(s));
                    orderStale = true;
                }
            }
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !e.rigidbody) e.rigidbody = rb;
        }
        e.componentCount = o.components().size();
        for (auto& s : e.shapes) s->companionFinder = nullptr;
        return e;
    }

    const std::vector<Shape*>& Ordered() {
        if (orderStale) {
            ordered.clear();
            for (auto& e : entries)
                for (auto& s : e->shapes) ordered.push_back(s.get());
            orderStale = false;
        }
        return ordered;
    }

    // Brings in step the bodies of the objects noted as changed and of everything under them: the rest
    // did not move, show, hide or gain components since they were last brought in step.
    void SyncChanged(Engine& engine) {
        engine.TakeChanged(changed);
        for (auto& r : changed)
            if (Object* o = r.get()) SyncTree(*o);
        changed.clear();
    }

    void SyncTree(Object& o) {
        if (auto it = byObject.find(ObjectKey(o)); it != byObject.end()) {
            Entry& e = *it->second;
            if (o.components().size() != e.componentCount) Track(o);
            Sync(e);
        }
        for (int i = 0; i < o.transform.childCount(); ++i)
            if (Transform* t = o.transform.GetChild(i)) SyncTree(t->gameObject());
    }

    void Place(Entry& e, Object& o) {
        const Transform& t = o.transform;
        Vec3 p = t.position();
        Vec2 pos = p.xy();
        Vec2 ex = (t.TransformPoint({1, 0, 0}) - p).xy(), ey = (t.TransformPoint({0, 1, 0}) - p).xy();
        float angle = ex.Length() > 1e-6f ? std::atan2(ex.y, ex.x) : std::atan2(-ey.x, ey.y);
        float c = std::cos(-angle), s = std::sin(-angle);
        auto turn = [&](Vec2 v) { return Vec2{c * v.x - s * v.y, s * v.x + c * v.y}; };
        Linear lin{turn(ex), turn(ey)};
        bool reshape = !e.placed || !lin.Near(e.linear);
        e.linear = lin;
        e.angle = angle;
        e.placed = true;
        b2Vec2 now = e.body->GetPosition();
        if (now.x != pos.x || now.y != pos.y || e.body->GetAngle() != angle) {
            e.body->SetTransform(B2(pos), angle);
            if (e.body->GetType() != b2_staticBody) e.body->SetAwake(true);
        }
        if (reshape)
            for (auto& s : e.shapes) s->stale = true;
        BoundAll(e);
    }

    static void Bound(const Entry& e, Shape& s) {
        if (!s.fixture) return;
        s.geometry = s.fixture->GetShape();
        s.xf = e.body->GetTransform();
        s.geometry->ComputeAABB(&s.bounds, s.xf, 0);
    }
    static void BoundAll(const Entry& e) {
        for (auto& s : e.shapes) Bound(e, *s);
    }

    void BuildFixture(Entry& e, Shape& s, Collider2D& col) {
        if (s.fixture) {
            e.body->DestroyFixture(s.fixture);
            s.fixture = nullptr;
        }
        s.stale = false;
        s.box = col.box, s.circle = col.circle, s.offset = col.offset, s.enabled = col.enabled;
        s.polygonSet = col.polygon.set;
        s.polygon = col.polygon.points;
        if (!col.enabled) return;
        b2FixtureDef def;
        def.density = 1;
        def.friction = kFriction;
        def.userData.pointer = reinterpret_cast<uintptr_t>(s.slot.get());
        b2CircleShape circle;
        b2PolygonShape poly;
        switch (col.shape()) {
            case ColliderShape::Circle: {
                float scale = std::max(e.linear.ex.Length(), e.linear.ey.Length());
                circle.m_radius = col.circle.radius * scale;
                circle.m_p = B2(e.linear.Apply(col.offset));
                if (circle.m_radius <= 0) return;
                def.shape = &circle;
                break;
            }
            case ColliderShape::Box:
            case ColliderShape::Polygon: {
                std::vector<Vec2> pts;
                if (col.shape() == ColliderShape::Box) {
                    Vec2 h = col.box.size * 0.5f;
                    pts = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
                } else {
                    pts = col.polygon.points;
                }
                for (auto& p : pts) p = e.linear.Apply(p + col.offset);
                std::vector<Vec2> hull = Hull(pts);
                if (!UsableOutline(hull) || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return;
                std::vector<b2Vec2> bv;
                for (auto& p : hull) bv.push_back(B2(p));
                poly.Set(bv.data(), static_cast<int32>(bv.size()));
                def.shape = &poly;
                break;
            }
        }
        s.fixture = e.body->CreateFixture(&def);
        Bound(e, s);
    }

    void ApplyMass(Entry& e) {
        if (e.body->GetType() != b2_dynamicBody) return;
        e.body->ResetMassData();
        b2MassData md;
        e.body->GetMassData(&md);
        float mass = std::max(e.mass, kMinMass);
        if (md.mass > 0) md.I *= mass / md.mass;
        md.mass = mass;
        e.body->SetMassData(&md);
    }

    // Brings one body in step with its object; null when the object is gone.
    Object* Sync(Entry& e) {
        Object* o = e.raw;
        bool placedAsBefore = false;
        bool active = ShownAndPlacedAsBefore(*o, e.poses, placedAsBefore);
        if (active != e.active) {
            e.body->SetEnabled(active);
            e.active = active;
            for (auto& s : e.shapes) s->shown = active;
        }
        if (!active) return o;
        if (!e.placed || !placedAsBefore) {
            Place(e, *o);
            ChainPoses(*o, e.poses);
        }
        bool massChanged = false;
        if (Rigidbody2D* rb = e.rigidbody) {
            if (rb->type != e.type || rb->mass != e.mass || rb->gravityScale != e.gravityScale ||
                rb->freezeRotation != e.fixedRotation) {
                e.type = rb->type, e.mass = rb->mass, e.gravityScale = rb->gravityScale;
                e.fixedRotation = rb->freezeRotation;
                e.body->SetFixedRotation(e.fixedRotation);
                e.body->SetType(e.type == BodyType::Dynamic     ? b2_dynamicBody
                                : e.type == BodyType::Kinematic ? b2_kinematicBody
                                                                : b2_staticBody);
                e.body->SetGravityScale(e.gravityScale);
                e.body->SetAwake(true);
                massChanged = true;
            }
        }
        for (auto& s : e.shapes) {
            if (!s->Matches(*s->raw)) {
                BuildFixture(e, *s, *s->raw);
                massChanged = true;
            }
        }
        if (massChanged) ApplyMass(e);
        return o;
    }

    void SyncAll() {
        for (auto& e : entries) Sync(*e);
    }

    // Simulated bodies put their objects where the step left them.
    void WriteBack() {
        for (auto& ep : entries) {
            Entry& e = *ep;
            Object* o = e.object.get();
            if (e.active && e.body->GetType() != b2_staticBody) BoundAll(e);
            if (!o || !e.active || e.body->GetType() == b2_staticBody || !e.body->IsAwake()) continue;
            Transform& t = o->transform;
            Vec2 p = V2(e.body->GetPosition());
            Vec3 w = t.position();
            if (w.x != p.x || w.y != p.y) t.SetPosition({p.x, p.y, w.z});
            float angle = e.body->GetAngle();
            if (angle != e.angle) {
                float turn = (angle - e.angle) * 180.f / b2_pi;
                t.SetEulerAngles((Quat::Euler({0, 0, turn}) * t.rotation()).ToEuler());
                e.angle = angle;
            }
            ChainPoses(*o, e.poses);
        }
    }

    void RemoveDead() {
        std::erase_if(entries, [&](const std::unique_ptr<Entry>& e) {
            Object* o = e->object.get();
            if (o && !o->isDestroyed()) return false;
            world.DestroyBody(e->body);
            orderStale = true;
            for (auto it = byObject.begin(); it != byObject.end(); ++it)
                if (it->second == e.get()) {
                    byObject.erase(it);
                    break;
                }
            return true;
        });
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Track(Object& object) {
    if (object.isPrototype()) return;
    impl_->Track(object);
}

void PhysicsWorld::Simulate(float deltaTime) {
    accumulator_ += deltaTime;
    // The tolerance keeps float sums of frame times (3 x 1/60) from losing a step.
    while (accumulator_ >= kFixedStep - 1e-6f) {
        accumulator_ -= kFixedStep;
        impl_->SyncChanged(engine_);
        impl_->SyncAll();
        impl_->world.Step(kFixedStep, 8, 3);
        ++steps_;
        impl_->WriteBack();
        // Notices after the step: a handler may move or destroy objects.
        std::vector<Impl::Contact> contacts;
        contacts.swap(impl_->contacts);
        for (auto& c : contacts) {
            auto notify = [](const ColliderSlot& self, const ColliderSlot& other, Vec2 point, Vec2 relative) {
                Object* o = self.object.get();
                if (!o || !o->activeInHierarchy()) return;
                Collision2D info{other.object, other.collider, self.collider, point, relative};
                for (size_t i = 0; i < o->components().size(); ++i)
                    if (Component* comp = o->components()[i].get(); comp->enabled)
                        comp->OnCollisionEnter2D(info);
            };
            notify(c.a, c.b, c.point, c.velocityB - c.velocityA);
            notify(c.b, c.a, c.point, c.velocityA - c.velocityB);
        }
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::OnObjectsDestroyed() {
    impl_->RemoveDead();
}

void PhysicsWorld::ForEachAt(Vec2 origin, int layerMask, const PointVisitor& visit) {
    struct Every final : CompanionVisitor {
        const PointVisitor& visit;
        explicit Every(const PointVisitor& v) : visit(v) {}
        bool Wants(Component*) override { return true; }
        bool Visit(Collider2D& c, Object& o, Component*) override { return visit(c, o); }
    } every(visit);
    ForEachAt(origin, layerMask, nullptr, every);
}

void PhysicsWorld::ForEachAt(Vec2 origin, int layerMask, CompanionFinder find, CompanionVisitor& visitor) {
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    const b2Vec2 p = B2(origin);
    impl_->SyncChanged(engine_);
    // The shapes are in creation order, so the hits need no sorting. A visitor that adds colliders leaves
    // this list as it is until the next query.
    const std::vector<Impl::Shape*>& shapes = impl_->Ordered();
    // What a shape points at lies apart in memory: ask early for what the next ones will read.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (i + 2 * kAhead < shapes.size()) __builtin_prefetch(shapes[i + 2 * kAhead]);
        if (i + kAhead < shapes.size()) {
            const Impl::Shape& next = *shapes[i + kAhead];
            __builtin_prefetch(next.raw);
            __builtin_prefetch(next.geometry);
            __builtin_prefetch(&next.object->layer);
            __builtin_prefetch(next.companion);
        }
        Impl::Shape& s = *shapes[i];
        if (!s.shown) continue;
        // Collider fields are plain data that game code may set at any time.
        if (!s.Matches(*s.raw)) {
            impl_->BuildFixture(*s.entry, s, *s.raw);
            impl_->ApplyMass(*s.entry);
        }
        if (!s.fixture) continue;  // disabled or degenerate
        const b2AABB& box = s.bounds;
        if (p.x < box.lowerBound.x || p.x > box.upperBound.x || p.y < box.lowerBound.y || p.y > box.upperBound.y)
            continue;
        Object& o = *s.object;
        if (!(mask & (1u << (o.layer & 31)))) continue;
        if (find && s.companionFinder != find) {
            s.companion = find(o);
            s.companionFinder = find;
        }
        Component* companion = find ? s.companion : nullptr;
        if (!visitor.Wants(companion) || !s.geometry->TestPoint(s.xf, p)) continue;
        if (!visitor.Visit(*s.raw, o, companion)) return;
    }
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   int layerMask) {
    std::vector<RaycastHit2D> hits;
    const b2Vec2 p = B2(origin);
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    ForEachAt(origin, layerMask, [&](Collider2D& c, Object&) {
        hits.push_back({&c, origin, 0});
        return true;
    });
    float len = direction.Length();
    if (len <= 0 || distance <= 0) return hits;

    struct Found {
        const ColliderSlot* slot;
        Vec2 point;
        float distance;
    };
    struct RayQuery : b2RayCastCallback {
        std::vector<Found> found;
        const std::vector<RaycastHit2D>* atOrigin = nullptr;
        uint32_t mask = 0;
        float reach = 0;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
            auto* slot = reinterpret_cast<const ColliderSlot*>(f->GetUserData().pointer);
            Object* o = slot ? slot->object.get() : nullptr;
            if (o && (mask & (1u << (o->layer & 31)))) {
                bool known = std::any_of(atOrigin->begin(), atOrigin->end(),
                                         [&](const RaycastHit2D& h) { return h.collider == slot->collider; });
                if (!known) found.push_back({slot, V2(point), fraction * reach});
            }
            return 1;  // keep the whole segment: every hit is wanted
        }
    } rq;
    rq.atOrigin = &hits;
    rq.mask = mask;
    rq.reach = std::min(distance, kMaxRayLength);
    impl_->world.RayCast(&rq, p, B2(origin + direction / len * rq.reach));
    std::sort(rq.found.begin(), rq.found.end(), [](const Found& a, const Found& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.slot->order < b.slot->order;
    });
    for (auto& f : rq.found) hits.push_back({f.slot->collider, f.point, f.distance});
    return hits;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Vec2 PhysicsWorld::Velocity(const Rigidbody2D& rb) {
    auto it = impl_->byObject.find(ObjectKey(rb.gameObject()));
    return it == impl_->byObject.end() ? Vec2{} : V2(it->second->body->GetLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody2D& rb, Vec2 v) {
    if (rb.gameObject().isPrototype()) return;
    Impl::Entry& e = impl_->Track(rb.gameObject());
    impl_->Sync(e);
    e.body->SetLinearVelocity(B2(v));
}

void PhysicsWorld::AddForce(Rigidbody2D& rb, Vec2 force) {
    if (rb.gameObject().isPrototype()) return;
    Impl::Entry& e = impl_->Track(rb.gameObject());
    impl_->Sync(e);
    e.body->ApplyForceToCenter(B2(force), true);
}

}  // namespace st
