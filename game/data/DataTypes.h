#pragma once
// Registers the analytics client's components, records and enums with the type registry (the
// data client, the statistics facade, TrackState, the two configuration records and the buffer
// type), so content can name them. The app and the tests call it before loading content;
// calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Nox::Data {

void RegisterDataTypes(engine::TypeRegistry& types);

}  // namespace Nox::Data
