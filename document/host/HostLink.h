#pragma once
// One of the host's interfaces as a feature holds it. The windows attach their host after the
// document and its features are made, and take it away again before they go; a document on its own
// has none. So a feature holds the document's link to the interface and asks it each time: null
// while no host is attached, and then the feature does without (no repaint, no dialog).

template <class Host> class HostLink
{
public:
    HostLink() = default;
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    Host* Get() const { return m_host; }
    void Attach(Host* host) { m_host = host; }

private:
    Host* m_host = nullptr;
};
