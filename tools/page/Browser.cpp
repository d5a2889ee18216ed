// Browser.cpp: loading the page's windows and frames, running them, and the output.
#include "Browser.h"

#include "EngineNumbers.h"
#include "HostCallbacks.h"
#include "PageFiles.h"

#include <fstream>
#include <ostream>

namespace zeljs::tool {

namespace {

// Frames inside frames are followed this deep, and a page makes at most this
// many windows, so a frame that loads its own page ends.
constexpr int kMaxFrameDepth = 4;
constexpr std::size_t kMaxWindows = 32;
// Timer runs after which the clock stops, for pages whose timers multiply.
constexpr std::int64_t kMaxTimerRuns = 100000;

} // namespace

Browser::Browser(const PageOptions& options, std::ostream& diagnostics)
    : m_options(options), m_diagnostics(diagnostics), m_runner(diagnostics, m_log, options.maxSteps)
{
    if (options.logPath == "-") {
        m_log.open(&diagnostics, options.logJson);
    } else if (!options.logPath.empty()) {
        auto file = std::make_unique<std::ofstream>(options.logPath, std::ios::out | std::ios::trunc);
        if (*file) {
            m_logFile = std::move(file);
            m_log.open(m_logFile.get(), options.logJson);
        } else {
            m_runner.hostError({options.logPath, {}}, "cannot write the log");
        }
    }
    startEngine(*this);
    m_engineStarted = true;
}

Browser::~Browser()
{
    // Every count the host holds goes back before the engine goes.
    m_table.releaseAll();
    if (m_engineStarted)
        stopEngine();
    if (m_logFile)
        m_logFile->flush();
}

Browser* Browser::current() { return engineBrowser(); }

void Browser::reportError(int code, const char* message) { m_runner.report(code, message); }

CodeOrigin Browser::originOf(const Window& window, unsigned line, const std::string& what) const
{
    return CodeOrigin{window.file, SourcePlace{line, what}};
}

Window* Browser::windowOf(JS_Handle handle)
{
    HostNode* node = m_table.find(handle);
    if (!node || node->window < 0 || static_cast<std::size_t>(node->window) >= m_windows.size())
        return nullptr;
    return m_windows[static_cast<std::size_t>(node->window)].get();
}

std::string Browser::labelOf(JS_Handle handle)
{
    HostNode* node = m_table.find(handle);
    return node ? node->label : std::string();
}

bool Browser::run()
{
    m_log.setTime(0);
    if (loadWindow(m_options.pagePath, m_options.pagePath, -1, "") < 0) {
        m_unreadable = true;
        return false;
    }
    for (const Interaction& interaction : m_options.interactions)
        interact(interaction);
    runTimers();
    return true;
}

int Browser::loadWindow(const std::string& path, const std::string& shownName, int parent, const std::string& name)
{
    std::string markup;
    std::string error;
    if (!readWholeFile(path, markup, error)) {
        if (parent < 0)
            m_diagnostics << shownName << ": cannot read the page: " << error << '\n';
        else
            m_runner.hostError({shownName, {}}, "cannot read the frame: " + error);
        return -1;
    }
    auto window = std::make_unique<Window>();
    window->index = static_cast<int>(m_windows.size());
    window->parent = parent;
    window->file = shownName;
    window->folder = folderOf(path);
    window->path = window->folder + "/" + path.substr(path.find_last_of('/') + 1);
    window->url = "file://" + window->path;
    window->name = name;
    window->model = readPageModel(markup);
    window->document = std::make_unique<DocumentText>(std::move(markup));
    Window& loaded = *window;
    m_windows.push_back(std::move(window));
    m_log.record("load", {{"file", shownName}, {"window", name}});

    buildObjects(loaded);
    runScripts(loaded);

    // A frameset's frames load as windows of their own, inside the page's folder.
    int depth = 0;
    for (int up = parent; up >= 0; up = m_windows[static_cast<std::size_t>(up)]->parent)
        ++depth;
    const std::vector<FrameElement> frames = loaded.model.frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameElement& frame = frames[i];
        auto src = frame.attributes.find("src");
        auto frameName = frame.attributes.find("name");
        const std::string childName = frameName != frame.attributes.end() ? frameName->second : "";
        const CodeOrigin origin = originOf(loaded, frame.line, "<frame>");
        if (src == frame.attributes.end())
            continue;
        std::string childPath;
        if (!resolveInsideFolder(loaded.folder, src->second, childPath, error)) {
            m_runner.hostError(origin, "frame \"" + src->second + "\" refused: " + error);
            continue;
        }
        if (depth + 1 > kMaxFrameDepth || m_windows.size() >= kMaxWindows) {
            m_runner.hostError(origin, "frame \"" + src->second + "\" not loaded: frames nest too deep");
            continue;
        }
        const int child = loadWindow(childPath, src->second, loaded.index, childName);
        if (child < 0)
            continue;
        Window& parentWindow = *m_windows[static_cast<std::size_t>(loaded.index)];
        parentWindow.frames.push_back(child);
        JS_Value* childWindow = m_windows[static_cast<std::size_t>(child)]->windowObject;
        JS_AddObjectIdx(m_table.at(parentWindow.framesHandle).object, name::elements, classcode::window, 0,
                        m_windows[static_cast<std::size_t>(child)]->windowHandle, childWindow);
        m_table.at(parentWindow.windowHandle).properties[name::length] =
            PropertyValue::ofNumber(static_cast<int>(parentWindow.frames.size()));
    }
    Window& done = *m_windows[static_cast<std::size_t>(loaded.index)];
    done.document->finishLoading();
    runOnload(done);
    return done.index;
}

void Browser::runScripts(Window& window)
{
    const std::vector<ScriptElement>& scripts = window.model.scripts;
    for (const ScriptElement& script : scripts) {
        std::string what = script.hasSrc ? "<script src=\"" + script.src + "\">" : "<script>";
        const CodeOrigin origin = originOf(window, script.line, what);
        if (!script.runnable) {
            m_log.record("script-skipped", {{"file", window.file}, {"line", std::to_string(script.line)}});
            continue;
        }
        std::string text = script.text;
        if (script.hasSrc) {
            std::string path, error, contents;
            if (!resolveInsideFolder(window.folder, script.src, path, error)) {
                m_runner.hostError(origin, "script refused: " + error);
                continue;
            }
            if (!readWholeFile(path, contents, error)) {
                m_runner.hostError(origin, "cannot read the script: " + error);
                continue;
            }
            text = std::move(contents);
        }
        window.document->setWritePlace(script.writeOffset);
        m_runner.runScript(window.windowObject, text, origin);
    }
}

RunResult Browser::runHandlerOf(JS_Handle element, int eventId, const char* eventName)
{
    JS_Value* handler = m_table.handler(element, eventId);
    Window* window = windowOf(element);
    if (!handler || !window)
        return RunResult{};
    HostNode& node = m_table.at(element);
    const std::string label = node.label;
    m_log.record("handler", {{"event", eventName}, {"element", label}});
    // A window's own handler runs with the window as `this` through its
    // global object; every other element is the handler's `this`.
    JS_Value* thisObject = node.classCode == classcode::window ? nullptr : node.object;
    return m_runner.runHandler(window->windowObject, handler, thisObject,
                               originOf(*window, node.line, std::string(eventName) + " of " + label));
}

void Browser::runWindowHandlerText(Window& window, int eventId, const std::string& event)
{
    // A handler compiled from the body's attribute runs as it is; one a script
    // assigned (window.onload = start) arrives as text and runs as a script.
    if (m_table.handler(window.windowHandle, eventId)) {
        runHandlerOf(window.windowHandle, eventId, event.c_str());
        return;
    }
    auto found = m_table.at(window.windowHandle).properties.find(eventId);
    if (found == m_table.at(window.windowHandle).properties.end() || found->second.kind != PropertyValue::Text ||
        found->second.text.empty() || found->second.text == "null")
        return;
    const std::string code = functionCallText(found->second.text);
    m_log.record("handler", {{"event", event}, {"element", "<window>"}});
    m_runner.runScript(window.windowObject, code, originOf(window, window.model.bodyLine, event + " of <window>"));
}

void Browser::runOnload(Window& window)
{
    // Images have loaded by the time the page has.
    for (JS_Handle handle = 1; handle <= m_table.size(); ++handle) {
        HostNode& node = m_table.at(handle);
        if (node.window == window.index && node.classCode == classcode::image && m_table.handler(handle, name::onload))
            runHandlerOf(handle, name::onload, "onload");
    }
    runWindowHandlerText(window, name::onload, "onload");
}

void Browser::runTimers()
{
    Timer timer;
    std::int64_t due = 0;
    while (m_timers.nextDue(due) && due <= m_options.pageTimeMs) {
        if (m_timerRuns >= kMaxTimerRuns) {
            m_runner.hostError({m_windows.front()->file, {}},
                               "timers stopped after " + std::to_string(kMaxTimerRuns) + " runs");
            break;
        }
        m_timers.takeNext(timer);
        ++m_timerRuns;
        m_log.setTime(timer.due);
        m_log.record("timer-fired", {{"id", std::to_string(timer.id)}});
        Window& window = *m_windows[static_cast<std::size_t>(timer.window)];
        m_runner.runScript(window.windowObject, timer.code,
                           originOf(window, 0, "timer " + std::to_string(timer.id) + " (" + timer.code + ")"));
    }
    if (m_timers.pending() != 0) {
        m_log.setTime(m_options.pageTimeMs);
        m_log.record("timers-pending", {{"count", std::to_string(m_timers.pending())}});
    }
}

void Browser::writeOutput(std::ostream& out) const
{
    if (m_windows.empty() || m_options.output == PageOutput::None)
        return;
    for (const auto& window : m_windows) {
        const std::string markup = window->document->result();
        if (window->parent >= 0) {
            out << (m_options.output == PageOutput::Markup ? "\n<!-- frame " : "\n--- frame ")
                << (window->name.empty() ? window->file : window->name) << " (" << window->file << ")"
                << (m_options.output == PageOutput::Markup ? " -->\n" : " ---\n");
        }
        if (m_options.output == PageOutput::Markup)
            out << markup;
        else
            out << visibleText(markup);
    }
}

int Browser::exitStatus() const
{
    if (m_unreadable)
        return kPageExitUnreadable;
    if (m_runner.errorCount() != 0 || m_runner.budgetExceeded())
        return kPageExitScriptError;
    return kPageExitClean;
}

} // namespace zeljs::tool
