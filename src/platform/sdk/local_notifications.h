// Local notifications: channels, a permission request, scheduled repeating reminders and cancelling, behind
// the interface a phone's notification service has; a desktop backend that keeps its schedule in a file and
// shows the reminders that fall due while the game runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quill::platform {

enum class NotificationImportance { None, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;  // shown in the device's settings
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct ScheduledNotification {
    int64_t id = 0;     // given by the service
    std::string key;    // the message's key, for listings and tests
    std::string title;  // empty: none
    std::string text;
    std::string smallIcon, largeIcon;
    int64_t fireUnix = 0;       // when it is first shown
    int64_t repeatSeconds = 0;  // then again every so often (0: once)
    int number = 0;             // badge count
    std::string channelId;
};

enum class NotificationPermission { Pending, Authorized, Denied };

// The answer to a permission request, filled in by the service when the player has decided.
struct NotificationPermissionRequest {
    NotificationPermission status = NotificationPermission::Pending;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // Registers or updates a channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::shared_ptr<const NotificationPermissionRequest> RequestPermission() = 0;
    // Schedules `notification` and returns its id.
    virtual int64_t Schedule(ScheduledNotification notification) = 0;
    // Cancels every scheduled notification and removes every one already shown.
    virtual void CancelAll() = 0;
    // What is scheduled, soonest first.
    virtual std::vector<ScheduledNotification> Pending() const = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
    // Called once a frame with the device clock's time: shows what fell due and answers permission requests.
    virtual void Poll(int64_t nowUnix) = 0;
};

// The desktop's stand-in. The schedule lives in `file` (JSON, written whole through a renamed temporary, so a
// kill leaves the old or the new schedule) or only in memory when `file` is empty; a damaged file is moved
// aside and the schedule starts empty. A reminder that falls due while the game runs is shown by `show`
// (default: a desktop notification through libnotify when a session bus exists, otherwise a log line), then
// moves on by its repeat interval; reminders missed while the game was closed are shown once, not once per
// missed interval. A permission request is authorized at the next poll: desktops do not ask.
class DesktopNotifications final : public LocalNotifications {
public:
    using Shower = std::function<void(const ScheduledNotification&)>;
    explicit DesktopNotifications(std::filesystem::path file = {}, int64_t nowUnix = 0, Shower show = {});
    // Waits for the last schedule to reach its file.
    ~DesktopNotifications() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    std::shared_ptr<const NotificationPermissionRequest> RequestPermission() override;
    int64_t Schedule(ScheduledNotification notification) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Pending() const override;
    std::vector<NotificationChannel> Channels() const override { return channels_; }
    void Poll(int64_t nowUnix) override;

    // How many were shown in this run (tests).
    int ShownCount() const { return shown_; }

    // The schedule file of a data directory.
    static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

    struct Schedule_ {
        std::vector<NotificationChannel> channels;
        std::vector<ScheduledNotification> pending;
    };
    // Reads a schedule file without changing anything: nothing when it is missing (an empty schedule) or
    // damaged (`damaged` set).
    static std::optional<Schedule_> ReadSchedule(const std::filesystem::path& file, bool* damaged = nullptr);

    // Blocks until every schedule handed to the writer is in its file (tests, listings).
    void Flush();

private:
    class Writer;
    void Load(int64_t nowUnix);
    void Save();

    std::filesystem::path file_;
    Shower show_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<std::shared_ptr<NotificationPermissionRequest>> requests_;
    int64_t nextId_ = 1;
    int shown_ = 0;
    // Writes the newest schedule on a thread of its own: each write syncs the disk, which the frame (the
    // first one above all, which builds the schedule) should not wait for.
    std::unique_ptr<Writer> writer_;
};

// Shows one notification on the desktop: libnotify (loaded when first needed) where a session bus exists,
// otherwise a log line. Never fails the caller.
void ShowDesktopNotification(const ScheduledNotification& notification);

}  // namespace quill::platform
