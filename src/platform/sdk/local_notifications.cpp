// The desktop notification service: a schedule kept in a file, shown through libnotify when due.
#include "platform/sdk/local_notifications.h"

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/log/log.h"
#include "platform/store/durable_file.h"

namespace quill::platform {
namespace {

// Holds reminders and channels in memory, shows each reminder when a poll finds it due, and saves
// the whole schedule as JSON after a change. The constructor loads the file first and only then
// starts the writer thread. From there each change serialises the schedule on the calling thread
// and hands over the bytes, so the writer never touches the live lists, which have no lock of
// their own. Showing goes through a replaceable function that by default tries libnotify and falls
// back to the log. With an empty path nothing is loaded or saved.
constexpr int FileVersion = 1;

// FromJson requires every key written here, so a key added to both makes files saved earlier count
// as damaged.
nlohmann::json ToJson(const ScheduledNotification& n) {
    return {{"id", n.id},
            {"key", n.key},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireUnix", n.fireUnix},
            {"repeatSeconds", n.repeatSeconds},
            {"number", n.number},
            {"channelId", n.channelId}};
}

// Every field checked: a file that is not what this code wrote counts as damaged.
bool FromJson(const nlohmann::json& j, ScheduledNotification& n) {
    if (!j.is_object()) return false;
    auto text = [&](const char* name, std::string& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto integer = [&](const char* name, int64_t& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<int64_t>();
        return true;
    };
    int64_t number = 0;
    // Stops at the first field that is missing or of the wrong type, leaving the later ones at
    // their defaults; the caller discards such a reminder.
    const bool ok = integer("id", n.id) && text("key", n.key) && text("title", n.title) &&
                    text("text", n.text) && text("smallIcon", n.smallIcon) &&
                    text("largeIcon", n.largeIcon) && integer("fireUnix", n.fireUnix) &&
                    integer("repeatSeconds", n.repeatSeconds) && integer("number", number) &&
                    text("channelId", n.channelId);
    n.number = static_cast<int>(number);
    // Zero means the reminder is shown once. A negative interval is refused.
    return ok && n.repeatSeconds >= 0;
}

// libnotify's entry points, looked up when the first reminder is shown so that a start pays nothing for it.
struct Libnotify {
    using Init = int (*)(const char*);
    using New = void* (*)(const char*, const char*, const char*);
    using Show = int (*)(void*, void**);
    using Unref = void (*)(void*);
    Init init = nullptr;
    New create = nullptr;
    Show show = nullptr;
    Unref unref = nullptr;
    // True only when all four functions were found and notify_init succeeded; the pointers must
    // not be called otherwise.
    bool ready = false;

    static Libnotify& Get() {
        // Loaded once per process, and a failed result is kept too, so a missing library is not
        // searched for again at each reminder.
        static Libnotify lib = Load();
        return lib;
    }
    static Libnotify Load() {
        Libnotify lib;
        void* handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return lib;
        lib.init = reinterpret_cast<Init>(dlsym(handle, "notify_init"));
        lib.create = reinterpret_cast<New>(dlsym(handle, "notify_notification_new"));
        lib.show = reinterpret_cast<Show>(dlsym(handle, "notify_notification_show"));
        // This function belongs to GObject, not libnotify itself; dlsym on a handle also searches
        // the libraries it depends on.
        lib.unref = reinterpret_cast<Unref>(dlsym(handle, "g_object_unref"));
        lib.ready = lib.init && lib.create && lib.show && lib.unref && lib.init("Quillmere");
        return lib;
    }
};

}  // namespace

// Only the newest schedule matters: a write still waiting is replaced by the next one.
class DesktopNotifications::Writer {
public:
    explicit Writer(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}
    // The flag is set under the lock so the thread can't miss it between testing its condition and
    // going to sleep. A write still waiting is carried out before the join returns.
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Write(std::string bytes) {
        {
            std::lock_guard lock(mutex_);
            pending_ = std::move(bytes);
            ++queued_;
        }
        wake_.notify_all();
    }
    // Waits for the writes queued before this call, not for later ones. It also returns after a
    // failed write, because `written_` advances either way.
    void Flush() {
        std::unique_lock lock(mutex_);
        const uint64_t target = queued_;
        done_.wait(lock, [&] { return written_ >= target; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || written_ < queued_; });
            // Stopping alone is not enough to leave: a queued schedule is written first, and the
            // next pass ends the thread.
            if (written_ == queued_ && stopping_) return;
            std::string bytes = std::move(pending_);
            // Remembers which write these bytes stand for, since more may be queued while the lock
            // is released. If writes 2, 3 and 4 arrive during write 1, `written_` becomes 1, then
            // the next pass saves only the fourth and sets it to 4.
            const uint64_t upTo = queued_;
            // The disk is written without the lock, so Write never waits for a slow save.
            lock.unlock();
            std::string error;
            if (!WriteFileAtomically(file_, bytes, &error)) log::Error("Notifications: not saved: {}", error);
            lock.lock();
            written_ = upTo;
            done_.notify_all();
        }
    }

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::string pending_;
    uint64_t queued_ = 0, written_ = 0;
    bool stopping_ = false;
    // Declared last because members are initialised in this order: the thread starts running at
    // once and needs the mutex, conditions and counters ready.
    std::thread thread_;
};

void ShowDesktopNotification(const ScheduledNotification& notification) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus there is nobody to show the notification, so libnotify is not even
    // loaded.
    if (bus && *bus) {
        Libnotify& lib = Libnotify::Get();
        if (lib.ready) {
            // libnotify requires a summary text, so an empty title is replaced.
            const std::string summary = notification.title.empty() ? "Quillmere" : notification.title;
            if (void* n = lib.create(summary.c_str(), notification.text.c_str(), nullptr)) {
                const bool shown = lib.show(n, nullptr);
                // Releases only our reference to the object; a notification already shown stays on
                // the screen.
                lib.unref(n);
                if (shown) {
                    log::Info("Notification shown: {} ({})", notification.key, notification.text);
                    return;
                }
            }
        }
    }
    log::Info("Notification (no desktop notifications here): {}: {}", notification.key, notification.text);
}

DesktopNotifications::DesktopNotifications(std::filesystem::path file, int64_t nowUnix, Shower show)
    : file_(std::move(file)), show_(show ? std::move(show) : Shower(ShowDesktopNotification)) {
    // An empty path leaves `writer_` null, which is what turns Save and Flush into no-ops.
    if (!file_.empty()) {
        Load(nowUnix);
        writer_ = std::make_unique<Writer>(file_);
    }
}

// Defined here, where Writer is a complete type. Destroying the writer finishes a waiting save.
DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Flush() {
    if (writer_) writer_->Flush();
}

std::filesystem::path DesktopNotifications::FileIn(const std::filesystem::path& dataDir) {
    return dataDir / "notifications.json";
}

// Tells two failures apart: nothing returned with `damaged` false means the file could not be
// read, for instance because there is none yet; with `damaged` true it was read but not accepted.
std::optional<DesktopNotifications::Schedule_> DesktopNotifications::ReadSchedule(
    const std::filesystem::path& file, bool* damaged) {
    if (damaged) *damaged = false;
    auto bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    Schedule_ schedule;
    try {
        const nlohmann::json j = nlohmann::json::parse(*bytes);
        // A missing version reads as 0 and so fails the comparison. One of a type that can't
        // convert to a number throws, and the catch below treats that as damage.
        bool ok = j.is_object() && j.value("version", 0) == FileVersion && j.contains("pending") &&
                  j["pending"].is_array();
        if (ok) {
            for (const auto& item : j["pending"]) {
                ScheduledNotification n;
                if (!FromJson(item, n)) {
                    // One bad reminder rejects the whole file, not just that entry.
                    ok = false;
                    break;
                }
                schedule.pending.push_back(std::move(n));
            }
        }
        if (ok && j.contains("channels") && j["channels"].is_array()) {
            for (const auto& c : j["channels"]) {
                // Channels are read more leniently than reminders: an entry without a text id is
                // skipped and the file still counts as good.
                if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) continue;
                // Importance is clamped before the cast, so 7 becomes 3, and a missing one becomes
                // 2.
                schedule.channels.push_back(
                    {c["id"].get<std::string>(), c.value("name", ""), c.value("description", ""),
                     static_cast<NotificationImportance>(std::clamp(c.value("importance", 2), 0, 3))});
            }
        }
        if (ok) return schedule;
    } catch (const nlohmann::json::exception&) {
    }
    if (damaged) *damaged = true;
    return std::nullopt;
}

void DesktopNotifications::Load(int64_t nowUnix) {
    bool damaged = false;
    auto schedule = ReadSchedule(file_, &damaged);
    if (schedule) {
        channels_ = std::move(schedule->channels);
        pending_ = std::move(schedule->pending);
        // Keeps new ids clear of the loaded ones: with 3 and 7 in the file, the next id is at
        // least 8.
        for (const auto& n : pending_) nextId_ = std::max(nextId_, n.id + 1);
        return;
    }
    if (!damaged) return;
    // Moved away so that the next save does not replace the damaged file.
    auto moved = SetAside(file_, nowUnix);
    log::Error("Notifications: {} is damaged; {}; the schedule starts empty", file_.string(),
               moved ? "moved aside as " + moved->filename().string() : std::string("it could not be moved"));
}

void DesktopNotifications::Save() {
    if (!writer_) return;
    nlohmann::json pending = nlohmann::json::array();
    for (const auto& n : pending_) pending.push_back(ToJson(n));
    nlohmann::json channels = nlohmann::json::array();
    for (const auto& c : channels_) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)}});
    }
    const nlohmann::json j = {{"version", FileVersion}, {"channels", channels}, {"pending", pending}};
    writer_->Write(j.dump(1));
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    auto it =
        std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    // Registering an id again replaces its entry, so the list holds one channel per id.
    if (it != channels_.end()) {
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
    Save();
}

std::shared_ptr<const NotificationPermissionRequest> DesktopNotifications::RequestPermission() {
    auto request = std::make_shared<NotificationPermissionRequest>();
    // Granted by the next Poll, not here, so callers meet the same wait as on a phone and must
    // watch the returned object.
    requests_.push_back(request);
    return request;
}

int64_t DesktopNotifications::Schedule(ScheduledNotification notification) {
    if (std::none_of(channels_.begin(), channels_.end(),
                     [&](const auto& c) { return c.id == notification.channelId; })) {
        log::Warn("Notifications: channel '{}' is not registered; scheduled anyway", notification.channelId);
    }
    // Overwrites whatever id the caller filled in.
    notification.id = nextId_++;
    const int64_t id = notification.id;
    pending_.push_back(std::move(notification));
    // Keeps the list in firing order; being stable, it leaves reminders with the same time in the
    // order they were scheduled.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const auto& a, const auto& b) { return a.fireUnix < b.fireUnix; });
    Save();
    return id;
}

void DesktopNotifications::CancelAll() {
    // Repeating reminders go too, while channels and the id counter are left alone.
    pending_.clear();
    Save();
}

std::vector<ScheduledNotification> DesktopNotifications::Pending() const {
    return pending_;
}

void DesktopNotifications::Poll(int64_t nowUnix) {
    for (auto& request : requests_) request->status = NotificationPermission::Authorized;
    requests_.clear();
    bool changed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->fireUnix > nowUnix) {
            ++it;
            continue;
        }
        // Runs in the middle of a walk over `pending_`, so the shower must not schedule or cancel
        // on this object: that could invalidate the iterator.
        show_(*it);
        ++shown_;
        changed = true;
        // Besides dropping one-off reminders, this keeps a zero interval away from the division
        // below.
        if (it->repeatSeconds <= 0) {
            it = pending_.erase(it);
            continue;
        }
        // The next showing after now: missed intervals are not shown one by one.
        const int64_t missed = (nowUnix - it->fireUnix) / it->repeatSeconds + 1;
        // With a time of 100, an interval of 60 and now at 250, `missed` is 150 / 60 + 1 = 3 and
        // the new time is 280. At exactly 220 it is also 280, so the result is always later than
        // now and this pass shows the reminder once.
        it->fireUnix += missed * it->repeatSeconds;
        ++it;
    }
    if (changed) {
        // Rescheduled reminders may now be out of order. Sorting waits until the loop is over
        // because it would move entries under the iterator.
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const auto& a, const auto& b) { return a.fireUnix < b.fireUnix; });
        Save();
    }
}

}  // namespace quill::platform
