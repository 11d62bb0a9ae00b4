// The compositor keeps three kinds of things it can make again: decoded frames,
// tinted and halved frames, and laid-out lines of text. Each is bounded, and what
// goes first is what was used longest ago.
#pragma once
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace sw {

// A map whose entries are ordered by last use, each with a cost (bytes, or 1 for a
// count) summed in `cost()`. The cache never drops anything by itself: the owner
// decides when it holds too much and takes entries from the old end, since what a
// dropped entry leaves behind differs from cache to cache.
template <class Key, class Value, class Hash = std::hash<Key>> class LruCache {
public:
    struct Entry {
        Key key;
        Value value;
        size_t cost;
    };

    // The entry's value, now the latest used; null if there is none.
    Value* find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }
    // The same without counting as a use.
    const Value* peek(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }
    // Where an entry stands, valid until it leaves the cache: an owner that keeps it
    // marks a use without looking the key up.
    using Handle = typename std::list<Entry>::iterator;

    // Adds an entry as the latest used, replacing one of the same key.
    Handle insert(const Key& key, Value value, size_t cost) {
        erase(key);
        order_.push_front(Entry{key, std::move(value), cost});
        index_.emplace(key, order_.begin());
        cost_ += cost;
        return order_.begin();
    }
    void touch(Handle h) { order_.splice(order_.begin(), order_, h); }
    void erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        cost_ -= it->second->cost;
        order_.erase(it->second);
        index_.erase(it);
    }
    // The entry used longest ago; the cache must not be empty.
    const Entry& oldest() const { return order_.back(); }
    Entry take_oldest() {
        Entry e = std::move(order_.back());
        order_.pop_back();
        index_.erase(e.key);
        cost_ -= e.cost;
        return e;
    }

    bool empty() const { return order_.empty(); }
    size_t size() const { return order_.size(); }
    size_t cost() const { return cost_; }

private:
    std::list<Entry> order_;  // latest used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
    size_t cost_ = 0;
};

}  // namespace sw
