#pragma once

namespace engine {

// A scope for building whole trees at once (scene loads, template instantiation). While at least
// one batch is open, Awake and OnEnable of components added to active objects (or of objects
// activated) are queued instead of run; when the outermost batch closes they run in depth-first
// pre-order of the trees (components in list order), each component's Awake followed by its
// OnEnable, so every Awake sees the complete tree. Each component is re-checked right before its
// calls, so a callback may change or destroy what follows. Batches nest; only the main thread
// uses them. Needs a running Engine.
class ActivationBatch {
public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};

}  // namespace engine
