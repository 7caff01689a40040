#pragma once
// Hands out the persistent ids of agent components: one process-wide counter.

namespace ft
{
class SaveIdDistributor
{
public:
    SaveIdDistributor() = delete;

    /// For -1, a new id (the first one is 1); any other id comes back unchanged.
    static int GetId(int id);
    /// Raises the counter to `id` so that later new ids never collide with it; never lowers it.
    static void SetId(int id);
    /// The last id handed out or reserved.
    static int CurrentId();
    /// Back to the start-up state (tests only).
    static void Reset();

private:
    static int currentId;
};
} // namespace ft
