#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The cell reuse of a list view (table or collection): factories registered per reuse
// identifier and, per identifier, the cells that scrolled out and wait to be reused.
template <class Cell>
class CellReusePool {
public:
    using Factory = std::function<std::shared_ptr<Cell>(const std::string& reuseId)>;

    void registerFactory(const std::string& reuseId, Factory factory) {
        factories_[reuseId] = std::move(factory);
    }

    // A waiting cell, prepared for reuse, or else a new one from the identifier's factory
    // (which then carries the identifier); null when there is neither.
    std::shared_ptr<Cell> dequeue(const std::string& reuseId) {
        auto pool = pool_.find(reuseId);
        if (pool != pool_.end() && !pool->second.empty()) {
            auto cell = pool->second.back();
            pool->second.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        auto factory = factories_.find(reuseId);
        if (factory == factories_.end()) return nullptr;
        auto cell = factory->second(reuseId);
        if (cell) {
            ++cellsBuilt_;
            cell->setReuseIdentifier(reuseId);
        }
        return cell;
    }

    // Keeps a cell that left the screen for its identifier (a cell without one is dropped).
    void recycle(const std::shared_ptr<Cell>& cell) {
        if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
    }

    long cellsBuilt() const { return cellsBuilt_; }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> pool_;
    long cellsBuilt_ = 0;
};

}  // namespace ui
