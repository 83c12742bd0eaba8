#pragma once
// Experiment: one A/B-test assignment that a tracking event carries (the wire message
// event::Experiment is filled from it).

#include <string>
#include <utility>

namespace Nox::Data {

class Experiment {
public:
    Experiment(std::string projectId, std::string experimentId, std::string variantId)
        : projectId(std::move(projectId)),
          experimentId(std::move(experimentId)),
          variantId(std::move(variantId)) {}

    const std::string& GetProjectId() const { return projectId; }
    const std::string& GetExperimentId() const { return experimentId; }
    const std::string& GetVariantId() const { return variantId; }

    friend bool operator==(const Experiment&, const Experiment&) = default;

private:
    std::string projectId;
    std::string experimentId;
    std::string variantId;
};

}  // namespace Nox::Data
