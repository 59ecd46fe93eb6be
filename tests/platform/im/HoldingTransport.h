#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "im/ImTransport.h"
#include "im/ImTransportSink.h"
#include "im/LocalImService.h"

// A transport in front of a LocalImService that behaves like a networked one in two ways the
// in-process service does not: it keeps every receiver it was given at login alive (as a server
// that never heard of a logout would keep pushing to it), and it can hold login answers back
// until the test lets them through.
class HoldingTransport : public im::ImTransport {
public:
    explicit HoldingTransport(std::shared_ptr<im::LocalImService> service)
        : service_(std::move(service)) {}

    // While set, login answers wait for completeLogins().
    bool holdLogins = false;
    size_t heldLogins() const { return held_.size(); }
    // Lets the held login answers through, oldest first.
    void completeLogins() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& answer : held) answer();
    }
    // Every receiver given at login, in order.
    const std::vector<std::shared_ptr<im::ImTransportSink>>& sinks() const { return sinks_; }

    void login(const im::LoginParam& param, std::weak_ptr<im::ImTransportSink> sink,
               Done done) override {
        if (auto kept = sink.lock()) sinks_.push_back(std::move(kept));
        service_->login(param, sink, [this, done](int code, const std::string& msg) {
            if (!holdLogins) return done(code, msg);
            held_.push_back([done, code, msg] { done(code, msg); });
        });
    }
    void logout(const std::string& user, std::weak_ptr<im::ImTransportSink> sink,
                Done done) override {
        service_->logout(user, std::move(sink), std::move(done));
    }
    void joinGroup(const std::string& user, const std::string& groupId, const std::string& msg,
                   Done done) override {
        service_->joinGroup(user, groupId, msg, std::move(done));
    }
    void quitGroup(const std::string& user, const std::string& groupId, Done done) override {
        service_->quitGroup(user, groupId, std::move(done));
    }
    void groupMembers(const std::string& user, const std::string& groupId,
                      MembersDone done) override {
        service_->groupMembers(user, groupId, std::move(done));
    }
    void groupMemberCount(const std::string& user, const std::string& groupId,
                          CountDone done) override {
        service_->groupMemberCount(user, groupId, std::move(done));
    }
    void groupMembersInfo(const std::string& user, const std::string& groupId,
                          const std::vector<std::string>& members, MembersDone done) override {
        service_->groupMembersInfo(user, groupId, members, std::move(done));
    }
    void send(const std::string& user, const im::ImEnvelope& env, Done done) override {
        service_->send(user, env, std::move(done));
    }
    void blackList(const std::string& user, ListDone done) override {
        service_->blackList(user, std::move(done));
    }
    void addBlackList(const std::string& user, const std::vector<std::string>& peers,
                      Done done) override {
        service_->addBlackList(user, peers, std::move(done));
    }
    void deleteBlackList(const std::string& user, const std::vector<std::string>& peers,
                         Done done) override {
        service_->deleteBlackList(user, peers, std::move(done));
    }

private:
    std::shared_ptr<im::LocalImService> service_;
    std::vector<std::shared_ptr<im::ImTransportSink>> sinks_;
    std::vector<std::function<void()>> held_;
};
