#pragma once

// Internal to content: designer field values from JSON. JsonValueReader.cpp reads every kind of
// field but events; JsonListeners.cpp reads an event field's listeners and checks the method each
// one leads to. The small forms both read (arrays of numbers, rotations, colours) are in
// JsonForms.h.

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentReporter.h"
#include "engine/content/JsonForms.h"
#include "engine/reflect/FieldType.h"
#include "engine/reflect/Value.h"

namespace engine {

class Object;

// Finds the objects that references in one file name by path.
class IReferenceScope {
public:
    virtual ~IReferenceScope() = default;
    // The object at `path` ("Robot/Head"), or its component of a registered type
    // ("Robot/Head:Pim.Renderer"); null with `problem` filled in when there is none.
    virtual Object* Resolve(std::string_view path, std::string& problem) const = 0;
};

// Where a value is read, for messages and for references.
struct ReadContext {
    ContentReporter* Reporter = nullptr;
    std::string_view File;
    std::string_view ObjectPath;
    // Null where references cannot point anywhere (data assets): each one is reported.
    const IReferenceScope* Scope = nullptr;
    const Object* LogContext = nullptr;
};

// Turns JSON into a Value of a given field type (docs/content.md has the forms). Whatever does
// not fit is reported and yields nullopt, so the field keeps its value; a reference to nothing is
// reported and yields an empty reference. Never throws.
class JsonValueReader {
public:
    explicit JsonValueReader(const ReadContext& context) : context(context) {}

    // `where` names the field in messages, e.g. "Pim.Door.Speed".
    std::optional<Value> Read(const Json& json, const FieldType& type, const std::string& where,
                              int depth = 0) const;

    void Report(const std::string& where, const std::string& problem) const;

private:
    std::optional<Value> ReadReference(const Json& json, const FieldType& type,
                                       const std::string& where) const;
    std::optional<Value> ReadStruct(const Json& json, const FieldType& type,
                                    const std::string& where, int depth) const;
    std::optional<Value> ReadListeners(const Json& json, const ArgumentKind& hookArgument,
                                       const std::string& where, int depth) const;
    std::optional<Value> ReadAny(const Json& json, const std::string& where, int depth) const;
    std::optional<Value> Mismatch(const Json& json, const std::string& where,
                                  std::string_view expected) const;

    ReadContext context;
};

}  // namespace engine
