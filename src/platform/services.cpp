/*
 * Turns bridge values into text and records each call on the recording bridge as one line built
 * from that text. Arguments and call targets go through Describe, so a value looks the same
 * wherever it appears in the log. The field read and both kinds of method call share the single
 * reply, while new objects get handles from a counter.
 */
#include "platform/services.hpp"

namespace kb {

std::string Describe(const JavaValue& v) {
  if (std::holds_alternative<int>(v)) return std::to_string(std::get<int>(v));
  if (std::holds_alternative<std::string>(v)) return "\"" + std::get<std::string>(v) + "\"";
  if (std::holds_alternative<JavaObject>(v)) {
    const auto& o = std::get<JavaObject>(v);
    return o.className + "#" + std::to_string(o.handle);
  }
  // Only the empty alternative (std::monostate) gets here.
  return "null";
}

namespace {
std::string Args(const std::vector<JavaValue>& args) {
  std::string s = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += Describe(args[i]);
  }
  return s + ")";
}
}  // namespace

std::optional<JavaObject> RecordingAndroidBridge::NewObject(const std::string& className,
                                                            const std::vector<JavaValue>& args) {
  // Handles count up from 1 over all classes, so a first NewObject("A", {7}) logs "new A(7) ->
  // A#1".
  JavaObject o{className, nextHandle_++};
  calls.push_back("new " + className + Args(args) + " -> " + Describe(o));
  return o;
}

JavaValue RecordingAndroidBridge::GetStaticField(const std::string& className, const std::string& field) {
  calls.push_back("static " + className + "." + field);
  return reply;
}

JavaValue RecordingAndroidBridge::CallMethod(const JavaObject& target, const std::string& method,
                                             const std::vector<JavaValue>& args) {
  calls.push_back("call " + Describe(target) + "." + method + Args(args));
  return reply;
}

JavaValue RecordingAndroidBridge::CallStaticMethod(const std::string& className, const std::string& method,
                                                   const std::vector<JavaValue>& args) {
  calls.push_back("call " + className + "." + method + Args(args));
  return reply;
}

std::optional<JavaObject> RecordingAndroidBridge::CurrentActivity() {
  calls.push_back("activity");
  // NewObject starts at 1, so handle 0 cannot clash with a created object.
  return JavaObject{"android.app.Activity", 0};
}

}  // namespace kb
